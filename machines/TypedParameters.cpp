#include "machines/TypedParameters.h"

#include "machines/TypedText.h"

#include <cmath>

namespace tarvo
{
namespace
{
constexpr int kTextLength = 64;
// The nearest value showing a text is looked for from 2^-36 to 1/2 away, doubling.
constexpr int kFinestStep = 36;

bool shows (const juce::AudioProcessorParameter& p, float v, const juce::String& text)
{
    return typed::same (p.getText (v, kTextLength), text);
}

float nearestShowing (const juce::AudioProcessorParameter& p, float v, const juce::String& text)
{
    if (shows (p, v, text))
        return v;
    for (int e = kFinestStep; e >= 1; --e)
    {
        const float d = std::ldexp (1.0f, -e);
        for (const float candidate : { v - d, v + d })
            if (candidate >= 0.0f && candidate <= 1.0f && shows (p, candidate, text))
                return candidate;
    }
    return v;
}

template <typename Words>
bool isOneOf (const juce::String& text, const Words& list)
{
    for (const char* w : list)
        if (typed::same (text, w))
            return true;
    return false;
}
} // namespace

float typedValue (const juce::AudioProcessorParameter& p, const juce::String& text, std::optional<float> value)
{
    const auto* ranged = dynamic_cast<const juce::RangedAudioParameter*> (&p);
    if (! value || std::isnan (*value) || ranged == nullptr)
        return p.getValue();
    return nearestShowing (p, ranged->convertTo0to1 (*value), text);
}

FloatParameter::FloatParameter (const juce::ParameterID& id, const juce::String& name, juce::NormalisableRange<float> range,
                                float defaultValue, const juce::AudioParameterFloatAttributes& attributes, TypedReader reader)
    : juce::AudioParameterFloat (id, name, range, defaultValue, attributes), read (std::move (reader))
{
}

float FloatParameter::getValueForText (const juce::String& text) const
{
    return typedValue (*this, text, read (text));
}

float ChoiceParameter::getValueForText (const juce::String& text) const
{
    const auto index = typed::nameIndex (text, choices.size(), [this] (int i) { return choices[i]; });
    return typedValue (*this, text, index ? std::optional<float> ((float) *index) : std::nullopt);
}

std::optional<float> onOffValue (const juce::AudioProcessorParameter& p, const juce::String& text)
{
    if (shows (p, 1.0f, text) || isOneOf (text, words::kOnWords))
        return 1.0f;
    if (shows (p, 0.0f, text) || isOneOf (text, words::kOffWords))
        return 0.0f;
    if (const auto n = typed::inUnit (text, words::kNoUnit))
        return *n >= 0.5 ? 1.0f : 0.0f;
    return std::nullopt;
}
} // namespace tarvo
