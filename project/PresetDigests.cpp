#include "project/PresetDigests.h"

#include "project/FolderTime.h"

#include <set>

namespace tarvo
{
PresetDigests::PresetDigests() : PresetDigests ([] { return juce::Time::getCurrentTime(); }) {}

PresetDigests::PresetDigests (Clock clock) : now (std::move (clock)) {}

PresetDigests::Stamp PresetDigests::stampOf (const juce::File& file)
{
    if (! file.existsAsFile())
        return {};
    return { file.getSize(), file.getLastModificationTime() };
}

const PresetDigests::Entry* PresetDigests::kept (const juce::File& file, const Stamp& stamp) const
{
    const auto found = entries.find (file.getFullPathName());
    if (found == entries.end() || ! found->second.settled || ! (found->second.stamp == stamp))
        return nullptr;
    return &found->second;
}

PresetDigests::Entry& PresetDigests::renew (const juce::File& file, const Stamp& stamp)
{
    ++readCount;
    auto& entry = entries[file.getFullPathName()];
    entry = {};
    entry.stamp = stamp;
    entry.settled = folderTimeSettled (stamp.modified, now());
    return entry;
}

bool PresetDigests::favourite (const juce::File& file)
{
    const auto stamp = stampOf (file);
    if (stamp.size < 0)
        return false;
    if (const auto* entry = kept (file, stamp))
        return entry->whole != nullptr ? entry->whole->favourite : entry->mark;
    auto& entry = renew (file, stamp);
    entry.mark = readFavouriteMark (file);
    return entry.mark;
}

std::shared_ptr<const PresetDigest> PresetDigests::digest (const juce::File& file)
{
    const auto stamp = stampOf (file);
    if (stamp.size < 0)
        return std::make_shared<const PresetDigest>();
    if (const auto* entry = kept (file, stamp); entry != nullptr && entry->whole != nullptr)
        return entry->whole;
    auto& entry = renew (file, stamp);
    entry.whole = std::make_shared<const PresetDigest> (readPresetDigest (file));
    entry.mark = entry.whole->favourite;
    return entry.whole;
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
