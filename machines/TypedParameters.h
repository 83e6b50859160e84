#pragma once

#include <juce_audio_processors/juce_audio_processors.h>
#include <functional>
#include <optional>

// Host parameters that read the text a user types into a host's parameter field
// (getValueForText, called on the host's threads). A text the parameter shows
// reads back as itself; text that names no value leaves the value as it is.
namespace tarvo
{
// Typed text to a value in the parameter's own units, nothing when it names none.
using TypedReader = std::function<std::optional<float> (const juce::String&)>;

// The normalised value for `text`, read as `value`: the current value when it is
// nothing; else `value` (clamped to the range), or, when that shows otherwise, the
// nearest value that shows the text, where one does.
float typedValue (const juce::AudioProcessorParameter& p, const juce::String& text, std::optional<float> value);

class FloatParameter final : public juce::AudioParameterFloat
{
public:
    FloatParameter (const juce::ParameterID& id, const juce::String& parameterName, juce::NormalisableRange<float> valueRange,
                     float defaultValue, const juce::AudioParameterFloatAttributes& attributes, TypedReader reader);

private:
    float getValueForText (const juce::String& text) const override;

    TypedReader read;
};

// Reads a choice by its text, trimmed and ignoring case, else by `otherNames` (the index
// of the choice a text names), when given.
class ChoiceParameter final : public juce::AudioParameterChoice
{
public:
    ChoiceParameter (const juce::ParameterID& id, const juce::String& parameterName, const juce::StringArray& choiceList,
                     int defaultIndex, TypedReader reader = {});

private:
    float getValueForText (const juce::String& text) const override;

    TypedReader otherNames;
};

// On or off from typed text: the parameter's own two texts, the framework's words
// (yes, true, no, false) or a number (on from 0.5), ignoring case.
std::optional<float> onOffValue (const juce::AudioProcessorParameter& p, const juce::String& text);
} // namespace tarvo
