#include "project/NewFileBelow.h"

#include "project/Descriptor.h"
#include "project/FolderPaths.h"

#include <cerrno>
#include <cstdio>
#include <deque>
#include <fcntl.h>
#include <optional>
#include <string>
#include <sys/stat.h>
#include <unistd.h>
#include <utility>
#include <vector>

namespace tarvo
{
namespace
{
constexpr int kBufferBytes = 16384;
constexpr int kTemporaryAttempts = 16;
// Parents held open at once while the folders a write made are removed.
constexpr size_t kRemovalWindow = 64;
constexpr int kFolderFlags = O_RDONLY | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC;

enum class Kind { missing, folder, file, refused };

// The failing system call's errno, kept before anything else can change it.
struct Failure
{
    int error = 0;

    bool note (int e = errno) noexcept
    {
        if (error == 0)
            error = e;
        return false;
    }
};

// What a name in a folder is, without following a link: a link is refused.
Kind kindAt (int folder, const char* name, Failure& failure)
{
    struct stat info {};
    if (::fstatat (folder, name, &info, AT_SYMLINK_NOFOLLOW) != 0)
    {
        if (errno == ENOENT)
            return Kind::missing;
        failure.note();
        return Kind::refused;
    }
    if (S_ISDIR (info.st_mode))
        return Kind::folder;
    if (S_ISREG (info.st_mode))
        return Kind::file;
    failure.note (S_ISLNK (info.st_mode) ? ELOOP : EEXIST);
    return Kind::refused;
}

// Steps from a folder into its sub-folder `name`, never through a link: folder when
// `at` now holds it, missing when there is none, refused when it is something else.
Kind stepInto (Descriptor& at, const char* name, Failure& failure)
{
    Descriptor next (::openat (at.get(), name, kFolderFlags));
    if (! next.valid())
    {
        if (errno == ENOENT)
            return Kind::missing;
        failure.note();
        return Kind::refused;
    }
    at = std::move (next); // the parent closes here: one folder stays open
    return Kind::folder;
}

// Steps into each folder on the way while they exist; the index of the first missing
// one (folders.size() when all are there), or -1 when one on the way is refused.
int stepThroughExisting (Descriptor& at, const juce::StringArray& folders, Failure& failure)
{
    for (int i = 0; i < folders.size(); ++i)
        if (const auto kind = stepInto (at, folders[i].toRawUTF8(), failure); kind != Kind::folder)
            return kind == Kind::missing ? i : -1;
    return folders.size();
}

// The folders of one write's way: the first that was missing, how many it has stepped
// into, and the identity of each folder it made, taken as it made it.
struct Way
{
    int start = 0;
    int entered = 0;
    std::vector<std::optional<Identity>> made;

    bool madeFolder (int i) const { return i >= start && i < entered && made[(size_t) i].has_value(); }
};

// Makes the missing folders from the first not entered on, stepping into each; false
// when one cannot be made or what stands there is no folder (a link made meanwhile, a file).
bool makeFolders (Descriptor& at, const juce::StringArray& folders, Way& way, Failure& failure)
{
    for (int i = way.entered; i < folders.size(); ++i)
    {
        const char* name = folders[i].toRawUTF8();
        const bool made = ::mkdirat (at.get(), name, 0777) == 0;
        if (! made && errno != EEXIST)
            return failure.note();
        if (stepInto (at, name, failure) != Kind::folder)
            return failure.note();
        if (made)
            way.made[(size_t) i] = identityOf (at.get());
        way.entered = i + 1;
    }
    return true;
}

// Opens the way's folders below `base` (the parent of the first made) down to `last`,
// each checked to be the one this write made where it made one; the deepest ones stay
// open, `base` first when it is among them. Empty when one is gone or is another.
std::deque<Descriptor> openWayDownTo (int base, const juce::StringArray& folders, const Way& way, int last)
{
    std::deque<Descriptor> open;
    open.emplace_back (::dup (base));
    for (int i = way.start; i <= last && open.back().valid(); ++i)
    {
        Descriptor next (::openat (open.back().get(), folders[i].toRawUTF8(), kFolderFlags));
        if (! next.valid() || (way.made[(size_t) i].has_value() && ! (identityOf (next.get()) == way.made[(size_t) i])))
            return {};
        open.push_back (std::move (next));
        if (open.size() > kRemovalWindow)
            open.pop_front();
    }
    return open.back().valid() ? std::move (open) : std::deque<Descriptor>();
}

// Removes the empty folder `name` of `parent` if it is the one this write made.
bool removeIfMade (int parent, const char* name, const Identity& made)
{
    struct stat info {};
    return ::fstatat (parent, name, &info, AT_SYMLINK_NOFOLLOW) == 0 && S_ISDIR (info.st_mode)
           && Identity { info.st_dev, info.st_ino } == made && ::unlinkat (parent, name, AT_REMOVEDIR) == 0;
}

// Removes the folders this write made, deepest first, each only while empty and only
// when the folder at its place is still the one made; stops at the first that stays.
// Each is removed from its parent's descriptor, reached down from `base` with every
// made folder on the way checked; a window of the deepest parents is held open, so a
// deep way holds a bounded number of descriptors.
void removeMadeFolders (int base, const juce::StringArray& folders, const Way& way)
{
    int deepest = way.entered - 1;
    while (way.madeFolder (deepest))
    {
        auto parents = openWayDownTo (base, folders, way, deepest - 1);
        if (parents.empty())
            return;
        for (; ! parents.empty() && way.madeFolder (deepest); --deepest, parents.pop_back())
            if (! removeIfMade (parents.back().get(), folders[deepest].toRawUTF8(), *way.made[(size_t) deepest]))
                return;
    }
}

WriteCall& writeCall()
{
    static WriteCall call;
    return call;
}

long writeSome (int fd, const char* data, size_t size)
{
    const auto& call = writeCall();
    return call ? call (fd, data, size) : (long) ::write (fd, data, size);
}

// A new hidden file in the folder, opened without following a link; invalid when none.
Descriptor openTemporary (int folder, std::string& name, Failure& failure)
{
    juce::Random random;
    for (int i = 0; i < kTemporaryAttempts; ++i)
    {
        name = ".tarvo-import-" + juce::String::toHexString (random.nextInt()).toStdString() + ".part";
        Descriptor fd (::openat (folder, name.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0666));
        if (fd.valid() || errno != EEXIST)
        {
            if (! fd.valid())
                failure.note();
            return fd;
        }
    }
    failure.note (EEXIST);
    return Descriptor();
}

bool writeAll (int fd, const char* data, size_t size, Failure& failure)
{
    while (size > 0)
    {
        const auto n = writeSome (fd, data, size);
        if (n < 0 && errno == EINTR)
            continue;
        if (n < 0)
            return failure.note();
        if (n == 0)
            return failure.note (EIO);
        data += n;
        size -= (size_t) n;
    }
    return true;
}

// Copies the stream; true when it gave exactly the expected bytes and all were written.
bool copyStream (juce::InputStream& in, int fd, juce::int64 expected, const std::function<bool (juce::int64)>& keepGoing,
                 Failure& failure)
{
    juce::HeapBlock<char> buffer (kBufferBytes);
    juce::int64 total = 0;
    for (;;)
    {
        const int n = in.read (buffer.get(), kBufferBytes);
        if (n <= 0)
            return total == expected;
        total += n;
        if (total > expected || ! writeAll (fd, buffer.get(), (size_t) n, failure) || (keepGoing && ! keepGoing (total)))
            return false;
    }
}

// Gives the whole temporary file the target's name unless an entry of that name exists.
bool publish (int folder, const std::string& temporary, const char* target, Failure& failure)
{
#if JUCE_LINUX
    if (::renameat2 (folder, temporary.c_str(), folder, target, RENAME_NOREPLACE) == 0)
        return true;
    if (errno != EINVAL && errno != ENOSYS)
        return failure.note();
#endif
    // No such rename here: a second name never replaces an entry, then the first goes.
    if (::linkat (folder, temporary.c_str(), folder, target, 0) == 0)
    {
        ::unlinkat (folder, temporary.c_str(), 0);
        return true;
    }
    if (errno != EPERM && errno != EOPNOTSUPP)
        return failure.note();
    // A file system without links: checked, then renamed.
    if (kindAt (folder, target, failure) != Kind::missing)
        return failure.note (EEXIST);
    return ::renameat (folder, temporary.c_str(), folder, target) == 0 || failure.note();
}

// Writes the stream into a new file `name` of the open folder.
NewFile writeInto (int folder, const char* name, juce::InputStream& stream, juce::int64 expected,
                   const std::function<bool (juce::int64)>& keepGoing, Failure& failure)
{
    std::string temporary;
    auto file = openTemporary (folder, temporary, failure);
    if (! file.valid())
        return NewFile::failed;
    const bool copied = copyStream (stream, file.get(), expected, keepGoing, failure);
    const bool closed = file.close() || failure.note();
    if (copied && closed && publish (folder, temporary, name, failure))
        return NewFile::written;
    ::unlinkat (folder, temporary.c_str(), 0);
    return NewFile::failed;
}
} // namespace

void replaceWriteCall (WriteCall call)
{
    writeCall() = std::move (call);
}

namespace
{
// The write once the folder is open: `at` holds it, then each folder on the way.
NewFile writeBelowOpenFolder (Descriptor& at, juce::StringArray folders, const std::function<std::unique_ptr<juce::InputStream>()>& open,
                              juce::int64 expected, const std::function<bool (juce::int64)>& keepGoing, Failure& failure)
{
    const auto name = folders[folders.size() - 1];
    folders.remove (folders.size() - 1);

    const int start = stepThroughExisting (at, folders, failure);
    if (start < 0)
        return NewFile::refused;
    if (const auto kind = start < folders.size() ? Kind::missing : kindAt (at.get(), name.toRawUTF8(), failure);
        kind != Kind::missing)
        return kind == Kind::refused ? NewFile::refused : NewFile::exists;
    const auto stream = open ? open() : nullptr;
    if (stream == nullptr)
        return NewFile::failed;
    Descriptor base (::dup (at.get()));
    if (! base.valid())
    {
        failure.note();
        return NewFile::failed;
    }
    Way way { start, start, std::vector<std::optional<Identity>> ((size_t) folders.size()) };
    auto result = NewFile::refused;
    if (makeFolders (at, folders, way, failure))
        result = writeInto (at.get(), name.toRawUTF8(), *stream, expected, keepGoing, failure);
    if (result != NewFile::written)
    {
        at = Descriptor();
        removeMadeFolders (base.get(), folders, way);
    }
    return result;
}
} // namespace

// One pass down the path: each folder is opened (or made) once, from the one before it.
NewFile writeNewFileBelow (const juce::File& folder, const juce::String& relative,
                           const std::function<std::unique_ptr<juce::InputStream>()>& open, juce::int64 expected,
                           const std::function<bool (juce::int64)>& keepGoing, int* systemError)
{
    Failure failure;
    auto result = NewFile::refused;
    const auto target = childInside (folder, relative);
    if (target == juce::File() && (int) (folder.getFullPathName().getNumBytesAsUTF8() + relative.getNumBytesAsUTF8()) >= kMaxPathBytes)
        failure.note (ENAMETOOLONG);
    if (target != juce::File())
    {
        folder.createDirectory();
        auto folders = juce::StringArray::fromTokens (pathInsideFolder (target, folder), "/", "");
        folders.removeEmptyStrings (false); // a folder named by spaces stays as named: the caller lists the target
        Descriptor at (::open (folder.getFullPathName().toRawUTF8(), O_RDONLY | O_DIRECTORY | O_CLOEXEC));
        if (! at.valid())
            failure.note();
        else if (! folders.isEmpty())
            result = writeBelowOpenFolder (at, folders, open, expected, keepGoing, failure);
    }
    if (systemError != nullptr)
        *systemError = result == NewFile::written || result == NewFile::exists ? 0 : failure.error;
    return result;
}
} // namespace tarvo
