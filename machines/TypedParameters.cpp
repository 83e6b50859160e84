#include "machines/TypedParameters.h"

#include "machines/TypedText.h"

#include <algorithm>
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

// The first value past the run of values around v that show what v shows, walking up
// (direction 1) or down (-1); nothing when the run reaches the end of the range.
std::optional<float> pastRun (const juce::AudioProcessorParameter& p, float v, float direction)
{
    const auto own = p.getText (v, kTextLength);
    float inside = v;
    std::optional<float> outside;
    for (int e = kFinestStep; e >= 0 && ! outside; --e)
    {
        const float candidate = std::clamp (v + direction * std::ldexp (1.0f, -e), 0.0f, 1.0f);
        if (p.getText (candidate, kTextLength) != own)
            outside = candidate;
        else
            inside = candidate;
    }
    if (! outside)
        return std::nullopt;
    for (float middle = inside + (*outside - inside) / 2; middle != inside && middle != *outside;
         middle = inside + (*outside - inside) / 2)
        (p.getText (middle, kTextLength) == own ? inside : *outside) = middle;
    return outside;
}

// The nearest value to v showing the text: near v, else just past the run of values that
// show what v shows (a text the last value before "INF" shows reads as that value).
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
    std::optional<float> nearest;
    for (const float direction : { -1.0f, 1.0f })
        if (const auto past = pastRun (p, v, direction); past && shows (p, *past, text))
            if (! nearest || std::abs (*past - v) < std::abs (*nearest - v))
                nearest = past;
    return nearest.value_or (v);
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

FloatParameter::FloatParameter (const juce::ParameterID& id, const juce::String& parameterName, juce::NormalisableRange<float> valueRange,
                                float defaultValue, const juce::AudioParameterFloatAttributes& attributes, TypedReader reader)
    : juce::AudioParameterFloat (id, parameterName, valueRange, defaultValue, attributes), read (std::move (reader))
{
}

float FloatParameter::getValueForText (const juce::String& text) const
{
    return typedValue (*this, text, read (text));
}

ChoiceParameter::ChoiceParameter (const juce::ParameterID& id, const juce::String& parameterName, const juce::StringArray& choiceList,
                                  int defaultIndex, TypedReader reader)
    : juce::AudioParameterChoice (id, parameterName, choiceList, defaultIndex), otherNames (std::move (reader))
{
}

float ChoiceParameter::getValueForText (const juce::String& text) const
{
    if (const auto index = typed::nameIndex (text, choices.size(), [this] (int i) { return choices[i]; }))
        return typedValue (*this, text, (float) *index);
    return typedValue (*this, text, otherNames ? otherNames (text) : std::nullopt);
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
