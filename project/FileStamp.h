#pragma once

#include <juce_core/juce_core.h>

#include <cstdint>

namespace tarvo
{
// What tells one version of a file's content from another: its size, its
// modification time, and its inode with its change time. A file replaced by
// one of the same size and modification time (an unzipped pack, `cp -p`,
// `rsync -t`) still gets another inode or change time. Any thread.
struct FileStamp
{
    juce::int64 size = -1; // -1: no regular file there
    juce::int64 modifiedNs = 0;
    std::uint64_t device = 0, inode = 0;
    juce::int64 changedNs = 0;

    bool exists() const noexcept { return size >= 0; }
    juce::Time modified() const noexcept { return juce::Time (modifiedNs / 1000000); }
    bool operator== (const FileStamp& o) const noexcept
    {
        return size == o.size && modifiedNs == o.modifiedNs && device == o.device && inode == o.inode
               && changedNs == o.changedNs;
    }
    bool operator!= (const FileStamp& o) const noexcept { return ! (*this == o); }
};

// The stamp of the regular file at that path (after symbolic links); size -1 for none.
FileStamp fileStampOf (const juce::File& file);
} // namespace tarvo
