/*
 * Fills a FileStamp in one of two ways, chosen at compile time: through JUCE's file calls on
 * Windows, where device and inode stay 0, or from stat() elsewhere. Both return the default stamp
 * when no regular file is found.
 */
#include "project/FileStamp.h"

#if JUCE_WINDOWS
namespace tarvo
{
FileStamp fileStampOf (const juce::File& file)
{
    FileStamp s;
    if (file.existsAsFile())
    {
        s.size = file.getSize();
        // Milliseconds scaled up: 1500 ms becomes 1500000000 ns.
        s.modifiedNs = file.getLastModificationTime().toMilliseconds() * 1000000;
        s.changedNs = file.getCreationTime().toMilliseconds() * 1000000;
    }
    return s;
}
} // namespace tarvo
#else
#include <sys/stat.h>

namespace tarvo
{
namespace
{
juce::int64 nanoseconds (const struct timespec& t) { return (juce::int64) t.tv_sec * 1000000000 + (juce::int64) t.tv_nsec; }
} // namespace

FileStamp fileStampOf (const juce::File& file)
{
    FileStamp s;
    struct stat info {};
    // A single stat() call supplies all the fields, so they describe the same file at one moment.
    if (file.getFullPathName().isEmpty() || ::stat (file.getFullPathName().toRawUTF8(), &info) != 0 || ! S_ISREG (info.st_mode))
        return s;
    s.size = (juce::int64) info.st_size;
    s.device = (std::uint64_t) info.st_dev;
    s.inode = (std::uint64_t) info.st_ino;
#if JUCE_MAC
    s.modifiedNs = nanoseconds (info.st_mtimespec);
    s.changedNs = nanoseconds (info.st_ctimespec);
#else
    s.modifiedNs = nanoseconds (info.st_mtim);
    s.changedNs = nanoseconds (info.st_ctim);
#endif
    return s;
}
} // namespace tarvo
#endif
