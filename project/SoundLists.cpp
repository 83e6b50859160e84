/*
 * Builds lists of SoundEntry from three places: the user's sound files, the machines' default
 * sounds and the tracks of the presets. The first two are built afresh on each call. Both preset
 * lists go through gather, which asks the preset library for a digest of each file, turns its
 * tracks into entries and keeps them under the file's path for the next call. The two differ only
 * in how many bytes may be read on the calling thread and in whether the caller learns that reads
 * are still pending.
 */
#include "project/SoundLists.h"

#include "machines/MachineRegistry.h"
#include "machines/ValueTexts.h"
#include "project/SoundDocument.h"
#include "project/StateDocument.h"

#include <algorithm>
#include <limits>

namespace tarvo
{
namespace
{

// A negative index gives family 0, so an entry without a known machine sorts ahead of machine 0 in
// that family.
int familyOf (int machine) { return machine >= 0 ? (int) MachineRegistry::get (machine).family : 0; }
} // namespace

SoundLists::SoundLists (const juce::AudioProcessorValueTreeState& p, const PresetLibrary& l, const SoundFiles& f)
    : parameters (p), presets (l), files (f)
{
}

std::vector<SoundEntry> SoundLists::mySounds() const
{
    std::vector<SoundEntry> list;
    // Only file names are looked at, so code, machine and family keep the entry's defaults. The
    // test is on the prefix: "_audition_avant2" is left out as well.
    for (const auto& file : files.files())
        if (! file.getFileNameWithoutExtension().startsWith (kAuditionKeep))
        {
            SoundEntry entry;
            entry.source = SoundEntry::Source::mine;
            entry.name = file.getFileNameWithoutExtension();
            entry.file = file;
            list.push_back (std::move (entry));
        }
    return list;
}

std::unique_ptr<juce::XmlElement> SoundLists::factorySound (int machine) const
{
    return SoundDocument::factory (parameters, machine);
}

std::vector<SoundEntry> SoundLists::factorySounds() const
{
    std::vector<SoundEntry> list;
    // A machine without a default sound is passed over, so a position in the list need not equal
    // the machine index; entry.machine holds it.
    for (int m = 0; m < MachineRegistry::count(); ++m)
        if (auto sound = factorySound (m))
        {
            SoundEntry entry;
            entry.source = SoundEntry::Source::factory;
            entry.name = entry.code = MachineRegistry::get (m).code;
            entry.family = familyOf (m);
            entry.machine = m;
            entry.sound = std::move (sound);
            list.push_back (std::move (entry));
        }
    return list;
}

std::vector<SoundEntry> SoundLists::presetSounds (juce::StringArray* skipped) const
{
    bool pending = false;
    return gather (skipped, pending, std::numeric_limits<juce::int64>::max());
}

std::vector<SoundEntry> SoundLists::presetSoundsSoFar (juce::StringArray* skipped, bool& pending) const
{
    return gather (skipped, pending, inlineLimit);
}

std::vector<SoundEntry> SoundLists::gather (juce::StringArray* skipped, bool& pending, juce::int64 inlineBytes) const
{
    // Each preset is read once, and again only once it changed; the favourites' sounds go first.
    std::vector<SoundEntry> favourites, others;
    const juce::String stateType (StateDocument::kStateType); // not the tree's: a host's load may be replacing it
    const auto listed = presets.presetFiles();
    auto& digests = presets.presetDigests();
    digests.keepOnly (listed);
    if (digests.pending())
        inlineBytes = 0; // the reader is at work: nothing is read twice
    std::map<juce::String, KeptSounds> stillListed;
    for (const auto& preset : listed)
    {
        const auto digest = digests.digest (preset, inlineBytes);
        // A preset left out here does not reach stillListed either, so its kept sounds go and are
        // built again once its digest is there.
        if (digest == nullptr)
            continue; // being read off the message thread
        const auto* state = digest->document.get();
        if (state == nullptr || ! state->hasTagName (stateType))
        {
            juce::Logger::writeToLog ("SOUNDS: preset skipped, unreadable: " + preset.getFileName());
            if (skipped != nullptr)
                skipped->add (preset.getFileName());
            continue;
        }
        const auto& sounds = keptSounds (preset, digest);
        auto& list = digest->favourite ? favourites : others;
        // The entries are copied before the next line moves them out of the map that `sounds`
        // refers to; the other way round the list would get nothing.
        list.insert (list.end(), sounds.begin(), sounds.end());
        stillListed[preset.getFullPathName()] = std::move (kept[preset.getFullPathName()]);
    }
    kept = std::move (stillListed);
    // Asked after the loop, because the digest calls in it can leave further files to the reader.
    pending = digests.pending();
    favourites.insert (favourites.end(), std::make_move_iterator (others.begin()), std::make_move_iterator (others.end()));
    return favourites;
}

const std::vector<SoundEntry>& SoundLists::keptSounds (const juce::File& preset,
                                                       const std::shared_ptr<const PresetDigest>& digest) const
{
    auto& k = kept[preset.getFullPathName()];
    // Compares the pointer, not the content. The kept shared_ptr holds the old digest alive, so a
    // new one can never have the same address; a new map entry holds null and is filled here.
    if (k.digest != digest)
    {
        k.digest = digest;
        k.sounds = soundsOf (preset, *digest);
    }
    return k.sounds;
}

std::vector<SoundEntry> SoundLists::soundsOf (const juce::File& preset, const PresetDigest& digest) const
{
    std::vector<SoundEntry> list;
    for (int t = 0; t < ParamIds::kTracks; ++t)
    {
        bool idle = true;
        std::shared_ptr<const juce::XmlElement> sound =
            SoundDocument::ofStateTrack (parameters, *digest.document, t, digest.stepTracks, &idle);
        if (sound == nullptr || idle)
            continue;
        SoundEntry entry;
        entry.source = SoundEntry::Source::preset;
        entry.presetName = preset.getFileNameWithoutExtension();
        entry.trackName = texts::trackName (t + 1);
        entry.code = sound->getStringAttribute ("label");
        entry.machine = MachineRegistry::indexOfId (sound->getStringAttribute ("machine"));
        entry.family = familyOf (entry.machine);
        entry.name = entry.presetName + SoundEntry::separator() + entry.trackName + SoundEntry::separator() + entry.code;
        entry.file = preset;
        // Moved last, since the label and machine above are read from the element.
        entry.sound = std::move (sound);
        list.push_back (std::move (entry));
    }
    return list;
}

void SoundLists::sortByMachine (std::vector<SoundEntry>& list)
{
    // Family 1, machine 7 comes before family 2, machine 3. Entries of the same machine keep their
    // order, so favourites stay ahead.
    std::stable_sort (list.begin(), list.end(), [] (const SoundEntry& a, const SoundEntry& b) {
        return a.family != b.family ? a.family < b.family : a.machine < b.machine;
    });
}
} // namespace tarvo
