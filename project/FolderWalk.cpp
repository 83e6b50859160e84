#include "project/FolderWalk.h"

#include "engine/PathsInside.h"

#include <algorithm>
#include <dirent.h>
#include <fcntl.h>
#include <memory>

namespace tarvo
{
namespace
{
constexpr int kFolderFlags = O_RDONLY | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC;

enum class Kind { folder, file, passed };

// Names of dots alone ("." and ".." among them) are no entries, as the framework's walk has it.
bool onlyDots (const char* name)
{
    for (; *name != 0; ++name)
        if (*name != '.')
            return false;
    return true;
}

// What an entry of the open folder is: a link to a folder is passed over, not followed.
Kind kindOf (int fd, const dirent& entry)
{
    auto type = entry.d_type;
    struct stat info {};
    if (type == DT_UNKNOWN)
    {
        if (::fstatat (fd, entry.d_name, &info, AT_SYMLINK_NOFOLLOW) != 0)
            return Kind::file;
        type = S_ISDIR (info.st_mode) ? DT_DIR : S_ISLNK (info.st_mode) ? DT_LNK : DT_REG;
    }
    if (type == DT_DIR)
        return Kind::folder;
    if (type == DT_LNK && ::fstatat (fd, entry.d_name, &info, 0) == 0 && S_ISDIR (info.st_mode))
        return Kind::passed;
    return Kind::file;
}

struct CloseFolder
{
    void operator() (DIR* dir) const { ::closedir (dir); }
};

// The folder's path as names are joined to it: "/" alone gives the empty text.
std::string prefixOf (const juce::File& folder)
{
    auto path = folder.getFullPathName().toStdString();
    if (! path.empty() && path.back() == '/')
        path.pop_back();
    return path;
}
} // namespace

FolderWalk::FolderWalk (juce::File folder) : root (std::move (folder)) {}

std::vector<FolderWalk::Entry> FolderWalk::entriesOf (int fd)
{
    std::vector<Entry> entries;
    const int reading = ::openat (fd, ".", kFolderFlags);
    if (reading < 0)
        return entries;
    const std::unique_ptr<DIR, CloseFolder> dir (::fdopendir (reading));
    if (dir == nullptr)
    {
        ::close (reading);
        return entries;
    }
    while (const auto* entry = ::readdir (dir.get()))
    {
        std::string key (entry->d_name);
        workBytes += key.size();
        if (onlyDots (entry->d_name))
            continue;
        if (const auto kind = kindOf (fd, *entry); kind != Kind::passed)
            entries.push_back ({ kind == Kind::folder ? key + '/' : std::move (key), kind == Kind::folder });
    }
    std::sort (entries.begin(), entries.end(), [] (const Entry& a, const Entry& b) { return a.key < b.key; });
    return entries;
}

// Takes the open folder in as the deepest level, closing the shallowest of too many open.
bool FolderWalk::enter (std::vector<Level>& down, Descriptor fd, int folder, size_t pathBytes)
{
    const auto identity = identityOf (fd.get());
    if (! identity.has_value())
        return false;
    if (down.size() >= kOpenFolders)
        down[down.size() - kOpenFolders].fd.close();
    auto entries = entriesOf (fd.get());
    down.push_back ({ std::move (fd), *identity, folder, pathBytes, std::move (entries) });
    return true;
}

// Opens the folder of the deepest level's entry from it, when a file below can still fit the limit.
void FolderWalk::descend (std::vector<Level>& down, const Entry& entry)
{
    const auto& here = down.back();
    const auto pathBytes = here.pathBytes + entry.key.size(); // the "/" before the name and the name
    if (pathBytes + 2 > (size_t) kMaxPathBytes) // room for "/" and a name of one byte
        return;
    const auto name = entry.key.substr (0, entry.key.size() - 1);
    workBytes += name.size();
    Descriptor fd (::openat (here.fd.get(), name.c_str(), kFolderFlags));
    if (! fd.valid())
        return;
    folders.push_back ({ here.folder, name });
    enter (down, std::move (fd), (int) folders.size() - 1, pathBytes);
}

// Drops the deepest level; its parent is reopened by ".." when it was closed, and must
// be the folder it was. False when the walk cannot go on.
bool FolderWalk::leave (std::vector<Level>& down)
{
    auto deepest = std::move (down.back());
    down.pop_back();
    if (down.empty() || down.back().fd.valid())
        return true;
    workBytes += 2;
    Descriptor parent (::openat (deepest.fd.get(), "..", kFolderFlags));
    if (! parent.valid() || ! (identityOf (parent.get()) == down.back().identity))
        return false;
    down.back().fd = std::move (parent);
    return true;
}

void FolderWalk::run (const Visit& visit)
{
    folders.clear();
    const auto& rootPath = root.getFullPathName();
    Descriptor top (::open (rootPath.toRawUTF8(), O_RDONLY | O_DIRECTORY | O_CLOEXEC)); // the folder itself may be a link
    workBytes += rootPath.getNumBytesAsUTF8();
    if (! top.valid())
        return;
    folders.push_back ({ -1, {} });
    std::vector<Level> down;
    if (! enter (down, std::move (top), 0, prefixOf (root).size()))
        return;
    while (! down.empty())
    {
        auto& here = down.back();
        if (here.next == here.entries.size())
        {
            if (! leave (down))
                return;
            continue;
        }
        const auto entry = std::move (here.entries[here.next++]);
        if (entry.folder)
            descend (down, entry);
        else if (here.pathBytes + 1 + entry.key.size() <= (size_t) kMaxPathBytes)
            visit (here.folder, juce::String (juce::CharPointer_UTF8 (entry.key.c_str())));
    }
}

juce::File FolderWalk::fileIn (int folder, const juce::String& name)
{
    if (folder < 0 || (size_t) folder >= folders.size())
        return {};
    std::vector<const std::string*> names;
    auto path = prefixOf (root);
    size_t bytes = path.size() + 1 + name.getNumBytesAsUTF8();
    for (int f = folder; f > 0; f = folders[(size_t) f].parent)
    {
        names.push_back (&folders[(size_t) f].name);
        bytes += names.back()->size() + 1;
    }
    path.reserve (bytes);
    for (auto n = names.rbegin(); n != names.rend(); ++n)
        path.append (1, '/').append (**n);
    path.append (1, '/').append (name.toStdString());
    workBytes += path.size();
    return juce::File::createFileWithoutCheckingPath (juce::String::fromUTF8 (path.data(), (int) path.size()));
}
} // namespace tarvo
