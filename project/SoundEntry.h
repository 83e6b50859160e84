#pragma once

#include <juce_core/juce_core.h>

#include <memory>

namespace tarvo
{
// One entry of a sound list.
struct SoundEntry
{
    enum class Source : int { mine = 0, preset = 1, factory = 2 };

    // Between the preset, track and code of a preset sound's name: " · ".
    static juce::String separator() { return juce::String (juce::CharPointer_UTF8 (" \xc2\xb7 ")); }

    Source source = Source::mine;
    juce::String name;       // shown in the list
    juce::String presetName; // presets: the preset the sound comes from
    juce::String trackName;  // presets: "BD" .. "P4"
    juce::String code;       // the machine's display code (empty for my sounds)
    int family = 0;          // 0 for my sounds and unknown machines
    int machine = -1;        // -1 for my sounds and unknown machines
    juce::File file;         // my sounds: the sound file; presets: the preset file
    // The sound element, shared between copies (none for my sounds: read from their file).
    std::shared_ptr<const juce::XmlElement> sound;
};
} // namespace tarvo
