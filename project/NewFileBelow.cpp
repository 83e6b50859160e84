#include "project/NewFileBelow.h"

#include "project/FolderPaths.h"

#include <cerrno>
#include <climits>
#include <cstdio>
#include <cstdlib>
#include <fcntl.h>
#include <string>
#include <sys/stat.h>
#include <unistd.h>

namespace tarvo
{
namespace
{
constexpr int kBufferBytes = 16384;
constexpr int kTemporaryAttempts = 16;

enum class Kind { missing, folder, file, refused };

// What a path names, without following a link at its end: a link is refused.
Kind kindOf (const std::string& path)
{
    struct stat info {};
    if (::lstat (path.c_str(), &info) != 0)
        return errno == ENOENT ? Kind::missing : Kind::refused;
    if (S_ISDIR (info.st_mode))
        return Kind::folder;
    return S_ISREG (info.st_mode) ? Kind::file : Kind::refused;
}

std::string realPath (const juce::File& folder)
{
    char resolved[PATH_MAX];
    return ::realpath (folder.getFullPathName().toRawUTF8(), resolved) != nullptr ? std::string (resolved) : std::string();
}

// The real folder that holds the target, its missing folders made one by one; empty
// when one on the way is a link or not a folder.
std::string makeFolders (std::string path, const juce::StringArray& names)
{
    for (const auto& name : names)
    {
        path += "/" + name.toStdString();
        auto kind = kindOf (path);
        if (kind == Kind::missing && ::mkdir (path.c_str(), 0777) != 0 && errno != EEXIST)
            return {};
        if (kind == Kind::missing)
            kind = kindOf (path); // made here, or by someone else meanwhile
        if (kind != Kind::folder)
            return {};
    }
    return path;
}

// What the target is, made nothing: refused when a folder on the way is a link or no
// folder, missing when a folder on the way or the target itself is (it may be written).
Kind checkPath (const std::string& root, const juce::StringArray& folders, const std::string& name)
{
    std::string path = root;
    for (const auto& f : folders)
    {
        path += "/" + f.toStdString();
        if (const auto kind = kindOf (path); kind != Kind::folder)
            return kind == Kind::missing ? Kind::missing : Kind::refused;
    }
    return kindOf (path + "/" + name);
}

// A new hidden file in the folder, opened without following a link; -1 when none.
int openTemporary (const std::string& folder, std::string& path)
{
    juce::Random random;
    for (int i = 0; i < kTemporaryAttempts; ++i)
    {
        path = folder + "/.tarvo-import-" + juce::String::toHexString (random.nextInt()).toStdString() + ".part";
        const int fd = ::open (path.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0666);
        if (fd >= 0 || errno != EEXIST)
            return fd;
    }
    return -1;
}

bool writeAll (int fd, const char* data, size_t size)
{
    while (size > 0)
    {
        const auto n = ::write (fd, data, size);
        if (n < 0 && errno == EINTR)
            continue;
        if (n <= 0)
            return false;
        data += n;
        size -= (size_t) n;
    }
    return true;
}

// Copies the stream; true when it gave exactly the expected bytes and all were written.
bool copyStream (juce::InputStream& in, int fd, juce::int64 expected, const std::function<bool (juce::int64)>& keepGoing)
{
    juce::HeapBlock<char> buffer (kBufferBytes);
    juce::int64 total = 0;
    for (;;)
    {
        const int n = in.read (buffer.get(), kBufferBytes);
        if (n <= 0)
            return total == expected;
        total += n;
        if (total > expected || ! writeAll (fd, buffer.get(), (size_t) n) || (keepGoing && ! keepGoing (total)))
            return false;
    }
}

// Renames the whole temporary file to the target unless an entry of that name exists.
bool publish (const std::string& temporary, const std::string& target)
{
#if JUCE_LINUX
    if (::renameat2 (AT_FDCWD, temporary.c_str(), AT_FDCWD, target.c_str(), RENAME_NOREPLACE) == 0)
        return true;
    if (errno != EINVAL && errno != ENOSYS)
        return false;
#endif
    return kindOf (target) == Kind::missing && std::rename (temporary.c_str(), target.c_str()) == 0;
}
} // namespace

NewFile writeNewFileBelow (const juce::File& folder, const juce::String& relative,
                           const std::function<std::unique_ptr<juce::InputStream>()>& open, juce::int64 expected,
                           const std::function<bool (juce::int64)>& keepGoing)
{
    const auto target = childInside (folder, relative);
    if (target != juce::File())
        folder.createDirectory();
    const auto root = realPath (folder);
    auto folders = juce::StringArray::fromTokens (pathInsideFolder (target, folder), "/", "");
    folders.removeEmptyStrings (false); // a folder named by spaces stays as named: the caller lists the target
    if (target == juce::File() || root.empty() || folders.isEmpty())
        return NewFile::refused;
    const auto name = folders[folders.size() - 1].toStdString();
    folders.remove (folders.size() - 1);

    if (const auto kind = checkPath (root, folders, name); kind != Kind::missing)
        return kind == Kind::refused ? NewFile::refused : NewFile::exists;
    const auto stream = open ? open() : nullptr;
    if (stream == nullptr)
        return NewFile::failed;
    const auto parent = makeFolders (root, folders);
    if (parent.empty())
        return NewFile::refused;
    std::string temporary;
    const int fd = openTemporary (parent, temporary);
    if (fd < 0)
        return NewFile::failed;
    const bool copied = copyStream (*stream, fd, expected, keepGoing);
    const bool closed = ::close (fd) == 0;
    if (copied && closed && publish (temporary, parent + "/" + name))
        return NewFile::written;
    ::unlink (temporary.c_str());
    return NewFile::failed;
}
} // namespace tarvo
