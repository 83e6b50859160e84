#include "project/NewFileBelow.h"

#include "project/FolderPaths.h"

#include <cerrno>
#include <cstdio>
#include <fcntl.h>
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
constexpr int kFolderFlags = O_RDONLY | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC;

enum class Kind { missing, folder, file, refused };

// An open file descriptor, closed when it goes.
class Descriptor
{
public:
    explicit Descriptor (int f = -1) noexcept : fd (f) {}
    Descriptor (Descriptor&& other) noexcept : fd (std::exchange (other.fd, -1)) {}
    Descriptor& operator= (Descriptor&& other) noexcept
    {
        std::swap (fd, other.fd);
        return *this;
    }
    Descriptor (const Descriptor&) = delete;
    Descriptor& operator= (const Descriptor&) = delete;
    ~Descriptor() { close(); }

    int get() const noexcept { return fd; }
    bool valid() const noexcept { return fd >= 0; }
    // True when the descriptor was open and closed cleanly (its writes reached the file).
    bool close() noexcept { return fd >= 0 && ::close (std::exchange (fd, -1)) == 0; }

private:
    int fd;
};

// What a name in a folder is, without following a link: a link is refused.
Kind kindAt (int folder, const char* name)
{
    struct stat info {};
    if (::fstatat (folder, name, &info, AT_SYMLINK_NOFOLLOW) != 0)
        return errno == ENOENT ? Kind::missing : Kind::refused;
    if (S_ISDIR (info.st_mode))
        return Kind::folder;
    return S_ISREG (info.st_mode) ? Kind::file : Kind::refused;
}

// Steps from a folder into its sub-folder `name`, never through a link: folder when
// `at` now holds it, missing when there is none, refused when it is something else.
Kind stepInto (Descriptor& at, const char* name)
{
    Descriptor next (::openat (at.get(), name, kFolderFlags));
    if (! next.valid())
        return errno == ENOENT ? Kind::missing : Kind::refused;
    at = std::move (next); // the parent closes here: one folder stays open
    return Kind::folder;
}

// Steps into each folder on the way while they exist; the index of the first missing
// one (folders.size() when all are there), or -1 when one on the way is refused.
int stepThroughExisting (Descriptor& at, const juce::StringArray& folders)
{
    for (int i = 0; i < folders.size(); ++i)
        if (const auto kind = stepInto (at, folders[i].toRawUTF8()); kind != Kind::folder)
            return kind == Kind::missing ? i : -1;
    return folders.size();
}

// The folders of one write's way: how many it has stepped into, and which it made.
struct Way
{
    int entered = 0;
    std::vector<bool> made;
};

// Makes the missing folders from the first not entered on, stepping into each; false
// when one cannot be made or what stands there is no folder (a link made meanwhile, a file).
bool makeFolders (Descriptor& at, const juce::StringArray& folders, Way& way)
{
    for (int i = way.entered; i < folders.size(); ++i)
    {
        const char* name = folders[i].toRawUTF8();
        way.made[(size_t) i] = ::mkdirat (at.get(), name, 0777) == 0;
        if ((! way.made[(size_t) i] && errno != EEXIST) || stepInto (at, name) != Kind::folder)
            return false;
        way.entered = i + 1;
    }
    return true;
}

// Whether `name` in the open folder `parent` is the open folder `child` itself.
bool isEntryOf (int parent, const char* name, int child)
{
    struct stat entry {}, folder {};
    return ::fstatat (parent, name, &entry, AT_SYMLINK_NOFOLLOW) == 0 && ::fstat (child, &folder) == 0
           && entry.st_dev == folder.st_dev && entry.st_ino == folder.st_ino;
}

// Removes the folders this write made, deepest first, each only while empty; stops at
// the first that stays or that it did not make. Each parent is reached by ".." from its
// child, so no link is followed and few descriptors are held, whatever the depth.
void removeMadeFolders (Descriptor& at, const juce::StringArray& folders, const Way& way)
{
    for (int i = way.entered - 1; i >= 0 && way.made[(size_t) i]; --i)
    {
        const char* name = folders[i].toRawUTF8();
        Descriptor parent (::openat (at.get(), "..", kFolderFlags));
        if (! parent.valid() || ! isEntryOf (parent.get(), name, at.get())
            || ::unlinkat (parent.get(), name, AT_REMOVEDIR) != 0)
            return;
        at = std::move (parent);
    }
}

// A new hidden file in the folder, opened without following a link; invalid when none.
Descriptor openTemporary (int folder, std::string& name)
{
    juce::Random random;
    for (int i = 0; i < kTemporaryAttempts; ++i)
    {
        name = ".tarvo-import-" + juce::String::toHexString (random.nextInt()).toStdString() + ".part";
        Descriptor fd (::openat (folder, name.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0666));
        if (fd.valid() || errno != EEXIST)
            return fd;
    }
    return Descriptor();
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

// Gives the whole temporary file the target's name unless an entry of that name exists.
bool publish (int folder, const std::string& temporary, const char* target)
{
#if JUCE_LINUX
    if (::renameat2 (folder, temporary.c_str(), folder, target, RENAME_NOREPLACE) == 0)
        return true;
    if (errno != EINVAL && errno != ENOSYS)
        return false;
#endif
    // No such rename here: a second name never replaces an entry, then the first goes.
    if (::linkat (folder, temporary.c_str(), folder, target, 0) == 0)
    {
        ::unlinkat (folder, temporary.c_str(), 0);
        return true;
    }
    if (errno != EPERM && errno != EOPNOTSUPP)
        return false;
    // A file system without links: checked, then renamed.
    return kindAt (folder, target) == Kind::missing && ::renameat (folder, temporary.c_str(), folder, target) == 0;
}

// Writes the stream into a new file `name` of the open folder.
NewFile writeInto (int folder, const char* name, juce::InputStream& stream, juce::int64 expected,
                   const std::function<bool (juce::int64)>& keepGoing)
{
    std::string temporary;
    auto file = openTemporary (folder, temporary);
    if (! file.valid())
        return NewFile::failed;
    const bool copied = copyStream (stream, file.get(), expected, keepGoing);
    const bool closed = file.close();
    if (copied && closed && publish (folder, temporary, name))
        return NewFile::written;
    ::unlinkat (folder, temporary.c_str(), 0);
    return NewFile::failed;
}
} // namespace

// One pass down the path: each folder is opened (or made) once, from the one before it.
NewFile writeNewFileBelow (const juce::File& folder, const juce::String& relative,
                           const std::function<std::unique_ptr<juce::InputStream>()>& open, juce::int64 expected,
                           const std::function<bool (juce::int64)>& keepGoing)
{
    const auto target = childInside (folder, relative);
    if (target != juce::File())
        folder.createDirectory();
    auto folders = juce::StringArray::fromTokens (pathInsideFolder (target, folder), "/", "");
    folders.removeEmptyStrings (false); // a folder named by spaces stays as named: the caller lists the target
    Descriptor at (target == juce::File() ? -1 : ::open (folder.getFullPathName().toRawUTF8(), O_RDONLY | O_DIRECTORY | O_CLOEXEC));
    if (! at.valid() || folders.isEmpty())
        return NewFile::refused;
    const auto name = folders[folders.size() - 1];
    folders.remove (folders.size() - 1);

    Way way { stepThroughExisting (at, folders), std::vector<bool> ((size_t) folders.size(), false) };
    if (way.entered < 0)
        return NewFile::refused;
    if (const auto kind = way.entered < folders.size() ? Kind::missing : kindAt (at.get(), name.toRawUTF8());
        kind != Kind::missing)
        return kind == Kind::refused ? NewFile::refused : NewFile::exists;
    const auto stream = open ? open() : nullptr;
    if (stream == nullptr)
        return NewFile::failed;
    auto result = NewFile::refused;
    if (makeFolders (at, folders, way))
        result = writeInto (at.get(), name.toRawUTF8(), *stream, expected, keepGoing);
    if (result != NewFile::written)
        removeMadeFolders (at, folders, way);
    return result;
}
} // namespace tarvo
