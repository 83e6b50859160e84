/*
 * Answers the preset lists from a map keyed by full path and goes to the disk only when no entry
 * there still holds. A lookup stamps the file first, tries kept(), and on a miss reads the file
 * here or queues it. Reads made here and those brought in by collect() both pass through renew(),
 * which replaces the entry. No lock guards the map, so the calls must stay on one thread.
 */
#include "project/PresetDigests.h"

#include "project/FolderTime.h"

#include <limits>
#include <set>

namespace tarvo
{
PresetDigests::PresetDigests() : PresetDigests ([] { return juce::Time::getCurrentTime(); }) {}

PresetDigests::PresetDigests (Clock clock, DigestReader::Mode reading) : now (std::move (clock)), reader (reading) {}

const PresetDigests::Entry* PresetDigests::kept (const juce::File& file, const FileStamp& stamp) const
{
    const auto found = entries.find (file.getFullPathName());
    // settled was fixed when the file was read, so waiting never makes an early entry valid: it
    // takes one more read.
    if (found == entries.end() || ! found->second.settled || found->second.stamp != stamp)
        return nullptr;
    return &found->second;
}

PresetDigests::Entry& PresetDigests::renew (const juce::File& file, const FileStamp& stamp)
{
    ++readCount;
    auto& entry = entries[file.getFullPathName()];
    entry = {};
    entry.stamp = stamp;
    entry.settled = folderTimeSettled (stamp.modified(), now());
    return entry;
}

std::shared_ptr<const PresetDigest> PresetDigests::keepWhole (const juce::File& file, const FileStamp& stamp,
                                                              std::shared_ptr<const PresetDigest> whole)
{
    auto& entry = renew (file, stamp);
    entry.whole = std::move (whole);
    entry.mark = entry.whole->favourite;
    return entry.whole;
}

std::shared_ptr<const PresetDigest> PresetDigests::lastRead (const juce::File& file, const FileStamp& stamp) const
{
    const auto found = entries.find (file.getFullPathName());
    // Unlike kept(), this accepts an unsettled entry, so a list has something to show while the
    // reader works.
    return found != entries.end() && found->second.stamp == stamp ? found->second.whole : nullptr;
}

bool PresetDigests::favourite (const juce::File& file)
{
    const auto stamp = fileStampOf (file);
    if (! stamp.exists())
        return false;
    if (const auto* entry = kept (file, stamp))
        return entry->whole != nullptr ? entry->whole->favourite : entry->mark;
    auto& entry = renew (file, stamp);
    entry.mark = readFavouriteMark (file);
    return entry.mark;
}

std::shared_ptr<const PresetDigest> PresetDigests::digest (const juce::File& file)
{
    auto unlimited = std::numeric_limits<juce::int64>::max();
    return digest (file, unlimited);
}

std::shared_ptr<const PresetDigest> PresetDigests::digest (const juce::File& file, juce::int64& budget)
{
    // Stamped before the read: a write landing in between leaves the older stamp in the entry, and
    // the next lookup sees the difference.
    const auto stamp = fileStampOf (file);
    if (! stamp.exists())
        return std::make_shared<const PresetDigest>();
    if (const auto* entry = kept (file, stamp); entry != nullptr && entry->whole != nullptr)
        return entry->whole;
    // With a budget of 100000, a file of 60000 is read and leaves 40000; one of 50000 is then
    // queued, while a later one of 30000 still fits.
    if (stamp.size > budget)
    {
        reader.queue (file);
        return lastRead (file, stamp);
    }
    budget -= stamp.size;
    return keepWhole (file, stamp, std::make_shared<const PresetDigest> (readPresetDigest (file)));
}

bool PresetDigests::collect()
{
    auto reads = reader.take();
    for (auto& r : reads)
        keepWhole (r.file, r.stamp, std::move (r.digest));
    if (reads.empty())
        return false;
    ++arrivalCount;
    return true;
}

void PresetDigests::keepOnly (const juce::Array<juce::File>& files)
{
    std::set<juce::String> listed;
    for (const auto& f : files)
        listed.insert (f.getFullPathName());
    for (auto it = entries.begin(); it != entries.end();)
        it = listed.count (it->first) > 0 ? std::next (it) : entries.erase (it);
}
} // namespace tarvo
