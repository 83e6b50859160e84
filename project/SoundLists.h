#pragma once

#include "project/PresetLibrary.h"
#include "project/SoundEntry.h"
#include "project/SoundFiles.h"

#include <juce_audio_processors/juce_audio_processors.h>

#include <map>
#include <memory>
#include <vector>

namespace tarvo
{
// The three sound lists the project window offers: the user's sound files, the sounds
// in the tracks of every preset (favourite presets first), and one default sound per
// machine; and their ordering by machine.
//
// Threads: message thread only.
class SoundLists
{
public:
    SoundLists (const juce::AudioProcessorValueTreeState& parameters, const PresetLibrary& presets, const SoundFiles& files);

    // The sound files in file order, without the audition keep-copies (every
    // instance's, named from kAuditionKeep on); not read.
    std::vector<SoundEntry> mySounds() const;
    // One entry per catalogue machine, in catalogue order.
    std::vector<SoundEntry> factorySounds() const;
    // The machine's default sound element; none outside the catalogue.
    std::unique_ptr<juce::XmlElement> factorySound (int machine) const;
    // The sounds of every preset's tracks that are in use; unreadable presets are
    // logged and named in `skipped` when given. Each preset's sounds are kept while
    // its file stays the same.
    std::vector<SoundEntry> presetSounds (juce::StringArray* skipped = nullptr) const;
    // The same without reading more than inlineBytes() of preset files here: the
    // others are read off the message thread and left out until they came in
    // (presetReadsArrived); `pending` tells whether any are still to come.
    std::vector<SoundEntry> presetSoundsSoFar (juce::StringArray* skipped, bool& pending) const;
    // Takes in the presets read off the message thread; true when any came in.
    bool presetReadsArrived() const { return presets.presetDigests().collect(); }
    // Takes them in too, and tells how many times reads came in so far, whichever list
    // took them in (every instance shares the reads): a list gathered at a lower count
    // lacks what came in since.
    juce::uint64 presetArrivals() const
    {
        presetReadsArrived();
        return presets.presetDigests().arrivals();
    }
    // Whether presets are still being read off the message thread.
    bool presetsPending() const { return presets.presetDigests().pending(); }

    // Stable: by family, then machine index.
    static void sortByMachine (std::vector<SoundEntry>& list);

    // How much of the preset files presetSoundsSoFar reads on the calling thread
    // before it leaves the rest to the reader (nothing while the reader is at work).
    static constexpr juce::int64 kInlineBytes = 1024 * 1024;
    juce::int64 inlineBytes() const noexcept { return inlineLimit; }
    void setInlineBytes (juce::int64 bytes) noexcept { inlineLimit = bytes; }

    // The start of the sound files the project window keeps a track's sound in while it auditions.
    static constexpr const char* kAuditionKeep = "_audition_avant";

private:
    // The sounds of one preset's tracks that are in use, in track order.
    std::vector<SoundEntry> soundsOf (const juce::File& preset, const PresetDigest& digest) const;
    // One preset's sounds, built once per digest.
    struct KeptSounds
    {
        std::shared_ptr<const PresetDigest> digest;
        std::vector<SoundEntry> sounds;
    };
    const std::vector<SoundEntry>& keptSounds (const juce::File& preset, const std::shared_ptr<const PresetDigest>& digest) const;
    std::vector<SoundEntry> gather (juce::StringArray* skipped, bool& pending, juce::int64 inlineBytes) const;

    const juce::AudioProcessorValueTreeState& parameters;
    const PresetLibrary& presets;
    const SoundFiles& files;
    mutable std::map<juce::String, KeptSounds> kept; // by preset path
    juce::int64 inlineLimit = kInlineBytes;
};
} // namespace tarvo
