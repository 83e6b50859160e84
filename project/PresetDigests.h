#pragma once

#include "project/DigestReader.h"
#include "project/FileStamp.h"
#include "project/PresetDigest.h"

#include <juce_core/juce_core.h>

#include <functional>
#include <map>
#include <memory>

namespace tarvo
{
// What the preset lists read of each preset file, kept per file by its stamp (size,
// modification time, inode and change time): a file is read again only once its
// content may have changed. A file read less than kFolderSettleMs after its
// modification (a time whose resolution may hide a further write) is read again on
// each use until its time has settled. Whole reads that would cost the caller too
// much go to a reader off the message thread and come in through collect().
//
// Every instance's preset library shares one (juce::SharedResourcePointer): they
// list the same folder. Message thread.
class PresetDigests
{
public:
    using Clock = std::function<juce::Time()>;

    PresetDigests();
    explicit PresetDigests (Clock now, DigestReader::Mode reading = DigestReader::Mode::ownThread);

    // The favourite mark; a file not read before is read to the end of its "mapping" only.
    bool favourite (const juce::File& file);
    // The file read whole (its patterns walked over); an empty digest for a missing file.
    std::shared_ptr<const PresetDigest> digest (const juce::File& file);
    // The same when kept, or read here while its size fits in `budget` bytes (taken
    // from it); otherwise the file is queued for the reader and the result is its
    // last read while the file has not changed since (its time not settled yet), else null.
    std::shared_ptr<const PresetDigest> digest (const juce::File& file, juce::int64& budget);
    // Takes in what the reader read; true when anything came in. Whoever collects,
    // every list sees it through arrivals().
    bool collect();
    // How many collects took reads in so far: a list shown before a change of this count
    // lacks what came in since.
    juce::uint64 arrivals() const noexcept { return arrivalCount; }
    // Files queued for the reader or read and not collected.
    bool pending() const { return reader.busy(); }
    // Reads the queued files on the calling thread (and waits for a read under way).
    void finishQueued() { reader.finishQueued(); }
    // Drops what is kept of the files outside the list.
    void keepOnly (const juce::Array<juce::File>& files);

    // How many times a file was read.
    int reads() const noexcept { return readCount; }

private:
    struct Entry
    {
        FileStamp stamp;
        bool settled = false;
        bool mark = false;
        std::shared_ptr<const PresetDigest> whole; // null until read whole
    };

    // The entry kept for the file when it still holds; null otherwise.
    const Entry* kept (const juce::File& file, const FileStamp& stamp) const;
    Entry& renew (const juce::File& file, const FileStamp& stamp);
    std::shared_ptr<const PresetDigest> lastRead (const juce::File& file, const FileStamp& stamp) const;
    std::shared_ptr<const PresetDigest> keepWhole (const juce::File& file, const FileStamp& stamp,
                                                   std::shared_ptr<const PresetDigest> whole);

    Clock now;
    std::map<juce::String, Entry> entries;
    int readCount = 0;
    juce::uint64 arrivalCount = 0;
    DigestReader reader;
};
} // namespace tarvo
