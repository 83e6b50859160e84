#include "fuzz/FuzzTargets.h"
#include "fuzz/ScratchFolder.h"
#include "engine/PathsInside.h"
#include "project/PackImport.h"

#include <cstdlib>
#include <dirent.h>
#include <fcntl.h>
#include <string>
#include <sys/stat.h>
#include <unistd.h>
#include <utility>
#include <vector>

namespace tarvo::fuzz
{
namespace
{
constexpr int kFolderFlags = O_RDONLY | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC;
constexpr const char* kTemporaryPrefix = ".tarvo-import-";
constexpr const char* kSampleFolder = "Samples";

// The folders the import writes into, and its limits: made once per process.
struct Scratch
{
    juce::File presets = freshScratchFolder ("zip-presets");
    juce::File samples = presets.getChildFile (kSampleFolder);
    korvel::ImportLimits limits { 256, 1 << 20, 4 << 20 };
};

// A folder being walked: its name in its parent and its sub-folders not walked yet.
struct Level
{
    std::string name;
    std::vector<std::string> folders;
};

// Reads the open folder once and removes its files: how many, and its sub-folders. A
// temporary file, or anything but a file or a folder, is debris: aborts. `mayBeEmpty`:
// else a folder left empty is debris too (a failed entry removes the folders it made).
std::vector<std::string> takeFiles (int fd, bool mayBeEmpty, std::size_t& files)
{
    std::vector<std::string> names, folders;
    DIR* dir = ::fdopendir (::dup (fd));
    if (dir == nullptr)
        std::abort();
    while (const auto* e = ::readdir (dir))
        if (std::string name = e->d_name; name != "." && name != "..")
            names.push_back (std::move (name));
    ::closedir (dir);
    if (names.empty() && ! mayBeEmpty)
        std::abort();
    for (auto& name : names)
    {
        struct stat info {};
        if (name.rfind (kTemporaryPrefix, 0) == 0 || ::fstatat (fd, name.c_str(), &info, AT_SYMLINK_NOFOLLOW) != 0)
            std::abort();
        if (S_ISDIR (info.st_mode))
            folders.push_back (std::move (name));
        else if (S_ISREG (info.st_mode) && ::unlinkat (fd, name.c_str(), 0) == 0)
            ++files;
        else
            std::abort();
    }
    return folders;
}

// Empties the folder, one descriptor at a time, deepest folders first: each entry is read
// and removed once, so the cost follows what the import made. How many files it held.
std::size_t removeWhatItMade (const juce::File& root)
{
    std::size_t files = 0;
    int fd = ::open (root.getFullPathName().toRawUTF8(), kFolderFlags);
    if (fd < 0)
        std::abort();
    std::vector<Level> way { { {}, takeFiles (fd, true, files) } };
    while (! way.empty())
    {
        if (auto& at = way.back(); ! at.folders.empty())
        {
            auto name = std::move (at.folders.back());
            at.folders.pop_back();
            const int child = ::openat (fd, name.c_str(), kFolderFlags);
            if (child < 0)
                std::abort();
            ::close (std::exchange (fd, child));
            auto below = takeFiles (fd, way.size() == 1 && name == kSampleFolder, files);
            way.push_back ({ std::move (name), std::move (below) });
            continue;
        }
        if (way.size() > 1)
        {
            const int parent = ::openat (fd, "..", kFolderFlags);
            if (parent < 0)
                std::abort();
            ::close (std::exchange (fd, parent));
            if (::unlinkat (fd, way.back().name.c_str(), AT_REMOVEDIR) != 0)
                std::abort();
        }
        way.pop_back();
    }
    ::close (fd);
    return files;
}
} // namespace

void importPackBytes (const std::uint8_t* data, std::size_t size)
{
    static const Scratch scratch;
    const auto pack = scratchFile ("zip", "pack.zip", data, size);
    const auto result = korvel::importPresets (pack, scratch.presets, scratch.samples, scratch.limits);
    for (const auto& f : result.written)
        if (! liesInside (f, scratch.presets) || ! f.existsAsFile())
            std::abort();
    if (result.written.size() != result.presets + result.samples)
        std::abort();
    // Every failure is counted, the first kept with its name; only a full disk stops it.
    if ((result.failed > 0) != result.error.isNotEmpty() || (result.failed > 0) != result.firstFailure.happened()
        || result.stopped || result.notTried != 0)
        std::abort();
    // Only the files it lists are left, in no folder left empty.
    if (removeWhatItMade (scratch.presets) != (std::size_t) result.written.size())
        std::abort();
}
} // namespace tarvo::fuzz
