#include "project/SoundLists.h"

#include "machines/MachineRegistry.h"
#include "machines/ValueTexts.h"
#include "project/SoundDocument.h"

#include <algorithm>

namespace tarvo
{
namespace
{

int familyOf (int machine) { return machine >= 0 ? (int) MachineRegistry::get (machine).family : 0; }
} // namespace

SoundLists::SoundLists (const juce::AudioProcessorValueTreeState& p, const PresetLibrary& l, const SoundFiles& f)
    : parameters (p), presets (l), files (f)
{
}

std::vector<SoundEntry> SoundLists::mySounds() const
{
    std::vector<SoundEntry> list;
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
    // Each preset is read once, and again only once it changed; the favourites' sounds go first.
    std::vector<SoundEntry> favourites, others;
    const auto stateType = parameters.state.getType().toString();
    const auto listed = presets.presetFiles();
    auto& digests = presets.presetDigests();
    digests.keepOnly (listed);
    for (const auto& preset : listed)
    {
        const auto digest = digests.digest (preset);
        const auto* state = digest->document.get();
        if (state == nullptr || ! state->hasTagName (stateType))
        {
            juce::Logger::writeToLog ("SOUNDS: preset skipped, unreadable: " + preset.getFileName());
            if (skipped != nullptr)
                skipped->add (preset.getFileName());
            continue;
        }
        addPresetSounds (preset, *digest, digest->favourite ? favourites : others);
    }
    favourites.insert (favourites.end(), std::make_move_iterator (others.begin()), std::make_move_iterator (others.end()));
    return favourites;
}

void SoundLists::addPresetSounds (const juce::File& preset, const PresetDigest& digest, std::vector<SoundEntry>& list) const
{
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
        entry.sound = std::move (sound);
        list.push_back (std::move (entry));
    }
}

void SoundLists::sortByMachine (std::vector<SoundEntry>& list)
{
    std::stable_sort (list.begin(), list.end(), [] (const SoundEntry& a, const SoundEntry& b) {
        return a.family != b.family ? a.family < b.family : a.machine < b.machine;
    });
}
} // namespace tarvo
