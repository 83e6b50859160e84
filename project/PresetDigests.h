#pragma once

#include "project/PresetDigest.h"

#include <juce_core/juce_core.h>

#include <functional>
#include <map>
#include <memory>

namespace tarvo
{
// What the preset lists read of each preset file, kept per file by its size and
// modification time: a file is read again only once either changed. A file read
// less than kFolderSettleMs after its modification (a time whose resolution may hide
// a further write) is read again on each use until its time has settled.
//
// Every instance's preset library shares one (juce::SharedResourcePointer): they
// list the same folder. Message thread.
class PresetDigests
{
public:
    using Clock = std::function<juce::Time()>;

    PresetDigests();
    explicit PresetDigests (Clock now);

    // The favourite mark; a file not read before is read to the end of its "mapping" only.
    bool favourite (const juce::File& file);
    // The file read whole (its patterns walked over); an empty digest for a missing file.
    std::shared_ptr<const PresetDigest> digest (const juce::File& file);
    // Drops what is kept of the files outside the list.
    void keepOnly (const juce::Array<juce::File>& files);

    // How many times a file was read.
    int reads() const noexcept { return readCount; }

private:
    struct Stamp
    {
        juce::int64 size = -1;
        juce::Time modified;
        bool operator== (const Stamp& o) const noexcept { return size == o.size && modified == o.modified; }
    };

    struct Entry
    {
        Stamp stamp;
        bool settled = false;
        bool mark = false;
        std::shared_ptr<const PresetDigest> whole; // null until read whole
    };

    static Stamp stampOf (const juce::File& file);
    // The entry kept for the file when it still holds; null otherwise.
    const Entry* kept (const juce::File& file, const Stamp& stamp) const;
    Entry& renew (const juce::File& file, const Stamp& stamp);

    Clock now;
    std::map<juce::String, Entry> entries;
    int readCount = 0;
};
} // namespace tarvo
