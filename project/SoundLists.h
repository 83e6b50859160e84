#pragma once

#include "project/PresetLibrary.h"
#include "project/SoundEntry.h"
#include "project/SoundFiles.h"

#include <juce_audio_processors/juce_audio_processors.h>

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
    // logged and named in `skipped` when given.
    std::vector<SoundEntry> presetSounds (juce::StringArray* skipped = nullptr) const;

    // Stable: by family, then machine index.
    static void sortByMachine (std::vector<SoundEntry>& list);

    // The start of the sound files the project window keeps a track's sound in while it auditions.
    static constexpr const char* kAuditionKeep = "_audition_avant";

private:
    // The sounds of one preset's tracks that are in use, in track order.
    void addPresetSounds (const juce::File& preset, const PresetDigest& digest, std::vector<SoundEntry>& list) const;

    const juce::AudioProcessorValueTreeState& parameters;
    const PresetLibrary& presets;
    const SoundFiles& files;
};
} // namespace tarvo
