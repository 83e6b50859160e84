#pragma once

#include <juce_audio_processors/juce_audio_processors.h>

// Writes of host parameters as the editing parts make them. Message thread.
namespace tarvo::edit
{
// One host gesture setting a normalised value (clamped to 0..1).
inline void gesture (juce::RangedAudioParameter& p, float normalised)
{
    p.beginChangeGesture();
    p.setValueNotifyingHost (juce::jlimit (0.0f, 1.0f, normalised));
    p.endChangeGesture();
}

// The same gesture on the parameter with that id; nothing when it does not exist.
inline void gesture (juce::AudioProcessorValueTreeState& parameters, const juce::String& id, float normalised)
{
    if (auto* p = parameters.getParameter (id))
        gesture (*p, normalised);
}

// A choice parameter's value: its raw value rounded to the nearest integer (0 when it does not exist).
inline int choiceValue (const juce::AudioProcessorValueTreeState& parameters, const juce::String& id)
{
    const auto* raw = parameters.getRawParameterValue (id);
    return raw != nullptr ? juce::roundToInt (raw->load()) : 0;
}

// Sets a choice parameter to an index, as one gesture.
inline void setChoice (juce::AudioProcessorValueTreeState& parameters, const juce::String& id, int index)
{
    if (auto* p = parameters.getParameter (id))
        gesture (*p, p->convertTo0to1 ((float) index));
}
} // namespace tarvo::edit
