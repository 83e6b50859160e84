/*
 * Turns text typed for a machine parameter into its normalised value in two steps. physicalOf
 * first reads a physical number by the rules of the spec's unit, then readPhysicalText lets the
 * parameter law map that number back to 0..1. Words for the ends of a range are handled apart from
 * the law.
 */
#include "machines/PhysicalReading.h"

#include "machines/ParamLaw.h"
#include "machines/TypedText.h"
#include "machines/ValueTexts.h"

#include <cmath>

namespace tarvo
{
namespace
{
// The words a number may carry, by unit code.
constexpr words::Unit kUnitWords[ParamUnit::count] = {
    words::kPercent, words::kHertz, words::kMilliseconds, words::kSemitones, words::kNoUnit,
    words::kNoUnit,  words::kNoUnit, words::kSteps,       words::kSteps,     words::kDecibels,
    words::kNoUnit,  words::kNoUnit, words::kNoUnit,
};

constexpr int kTrackCount = 16;

// 0 for `none`, k for track k's name, else the number.
std::optional<double> trackNumber (const juce::String& text, const char* none)
{
    if (typed::same (text, none))
        return 0.0;
    // The index found is 0-based, so the first track's name gives 1 and 0 stays free for `none`.
    if (const auto track = typed::nameIndex (text, kTrackCount, [] (int i) { return texts::trackName (i + 1); }))
        return *track + 1.0;
    return typed::inUnit (text, words::kNoUnit);
}

// 1 for full rate, g for "1/g" or g.
std::optional<double> rateDivisor (const juce::String& text)
{
    if (typed::same (text, words::kFullRate))
        return 1.0;
    const auto n = typed::numberIn (text);
    if (! n || n->before.isNotEmpty() || n->after.isNotEmpty())
        return std::nullopt;
    // "1/4" is the fraction 0.25 and gives 4, as does a plain "4"; the test above 0 keeps "0/4"
    // from dividing by zero.
    return n->fraction && n->value > 0.0 ? 1.0 / n->value : n->value;
}

std::optional<double> divisionSteps (const juce::String& text)
{
    if (const auto i = typed::nameIndex (text, (int) std::size (kStepDivisions), texts::divisionText))
        return kStepDivisions[*i];
    return typed::inUnit (text, words::kSteps);
}

std::optional<double> physicalOf (const ParamSpec& spec, const juce::String& text)
{
    switch (spec.unit)
    {
        case ParamUnit::Source: return trackNumber (text, words::kMainMix);
        case ParamUnit::Destination: return trackNumber (text, words::kNextTrack);
        case ParamUnit::Rate: return rateDivisor (text);
        case ParamUnit::RetrigTime: return divisionSteps (text);
        default: break;
    }
    // A code outside the table must not index kUnitWords, so it reads as a number without a unit.
    const bool known = spec.unit >= 0 && spec.unit < ParamUnit::count;
    return typed::inUnit (text, known ? kUnitWords[spec.unit] : words::kNoUnit);
}
} // namespace

std::optional<float> readPhysicalText (const ParamSpec& spec, const juce::String& text)
{
    if (spec.unit == ParamUnit::Decibels && typed::same (text, words::kOff))
        return 0.0f;
    const auto p = physicalOf (spec, text);
    // This must come before the law, which would move a number that is in no table to the nearest
    // entry.
    if (! p || ! namesAValue (spec, *p))
        return std::nullopt;
    if (spec.infAtMax && std::isinf (*p) && *p > 0.0)
        return 1.0f;
    return spec.infAtMax ? finiteOrInfinite (spec, *p) : normalisedValue (spec, *p);
}
} // namespace tarvo
