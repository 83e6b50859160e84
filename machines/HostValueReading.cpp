/*
 * Turns text typed into a host's parameter field back into a value in the parameter's own units.
 * readerOf finds the reader paired with the function that writes a parameter's text. Each reader
 * parses through the typed helpers and returns nothing when the text does not fit. The readers
 * keep no state between calls.
 */
#include "machines/HostValueReading.h"

#include "machines/ParamLaw.h"
#include "machines/Scale.h"
#include "machines/TypedText.h"
#include "machines/ValueTexts.h"

#include <algorithm>
#include <cfloat>
#include <cmath>

namespace tarvo
{
namespace
{
constexpr int kRetrigTimes = 17;
constexpr double kThirtySecondsInAWhole = 32.0;
constexpr double kPanPercent = 100.0;

// Narrows a reading to float and passes an empty reading through, so the readers can chain it
// straight after a parse.
std::optional<float> toFloat (std::optional<double> v)
{
    if (! v)
        return std::nullopt;
    // The clamp comes before the cast because converting a double beyond float's range is
    // undefined: 1e300 becomes FLT_MAX.
    return static_cast<float> (std::clamp (*v, -static_cast<double> (FLT_MAX), static_cast<double> (FLT_MAX)));
}

// The unit is a template argument, not a parameter, so each instance is a plain function that fits
// ValueReadFn and can stand in the table.
template <const words::Unit& unit>
std::optional<float> measure (const juce::String& text)
{
    return toFloat (typed::inUnit (text, unit));
}

std::optional<float> quality (const juce::String& text)
{
    return toFloat (typed::inUnit (text, words::kNoUnit, words::kQuality));
}

// "C", "25 L", "L 25", "100 R"; a bare number counts to the right, negative to the left.
std::optional<float> pan (const juce::String& text)
{
    if (typed::same (text, words::kCentre))
        return 0.0f;
    const auto n = typed::numberIn (text);
    // Words on both sides of the number are refused; after this check, at most one of before and
    // after holds text, so joining them gives the side word.
    if (! n || (n->before.isNotEmpty() && n->after.isNotEmpty()))
        return std::nullopt;
    const auto side = n->before + n->after;
    double sign = n->value < 0.0 ? -1.0 : 1.0;
    if (typed::same (side, words::kLeft))
        sign = -1.0;
    else if (typed::same (side, words::kRight))
        sign = 1.0;
    else if (side.isNotEmpty())
        return std::nullopt;
    // A side word overrides a typed minus sign, since the magnitude is taken first: "25 L" and
    // "-25 L" both give -0.25, while "-25" alone keeps its own sign.
    return toFloat (sign * std::abs (n->value) / kPanPercent);
}

// A retrig time by its name ("2/3"), else the division a length in steps equals.
std::optional<float> retrigTime (const juce::String& text)
{
    // Names are tried first, so a name that could also be read as a number of steps gives its own
    // index.
    if (const auto i = typed::nameIndex (text, kRetrigTimes, [] (int r) { return texts::rtimText ((float) r, 0); }))
        return static_cast<float> (*i);
    ParamSpec division;
    division.unit = ParamUnit::RetrigTime;
    const auto steps = typed::inUnit (text, words::kSteps);
    // A length that matches no division is refused, not rounded to the nearest one.
    if (! steps || ! namesAValue (division, *steps))
        return std::nullopt;
    // Scales the normalised division to an index from 0 to 16: 0.3125 gives 5.
    return normalisedValue (division, *steps) * (kRetrigTimes - 1);
}

// In 32nds: "1/8" is 4, "3/32" is 3; a bare number counts 32nds.
std::optional<float> delayTime (const juce::String& text)
{
    const auto n = typed::numberIn (text);
    if (! n || n->before.isNotEmpty() || n->after.isNotEmpty())
        return std::nullopt;
    // Only a typed fraction is scaled: "1/8" is 0.125 * 32 = 4, while "4" stays 4.
    return toFloat (n->fraction ? n->value * kThirtySecondsInAWhole : n->value);
}

struct Reading
{
    ValueTextFn text;
    ValueReadFn read;
};

// Pairs each text function with the reader that undoes it. A new text function with a form of its
// own needs a row here, or readerOf treats its text as a plain number.
const Reading kReadings[] = {
    { texts::decibels, measure<words::kDecibels> },
    { texts::percentText, measure<words::kPercent> },
    { texts::hertz, measure<words::kHertz> },
    { texts::plain, measure<words::kNoUnit> },
    { texts::levelText, measure<words::kDecibels> }, // "-inf dB" reads as the lowest level
    { texts::panText, pan },
    { texts::msText, measure<words::kMilliseconds> },
    { texts::rtrgText, measure<words::kNoUnit> }, // "INF" reads as the top
    { texts::rtimText, retrigTime },
    { texts::value127Text, measure<words::kNoUnit> },
    { texts::bpmText, measure<words::kBpm> },
    { texts::delayTimeText, delayTime },
    { texts::secondsText, measure<words::kSeconds> },
    { texts::qText, quality },
    { texts::ratioText, measure<words::kRatio> },
};
} // namespace

std::optional<float> scaleKeyIndex (const juce::String& text)
{
    // A negative pitch class means the text names no key, so it becomes an empty result and not an
    // index.
    const int key = scale::pitchClassOf (text);
    return key >= 0 ? std::optional<float> ((float) key) : std::nullopt;
}

ValueReadFn readerOf (ValueTextFn text)
{
    // Matches by function address, so the caller must pass the very function listed in the table;
    // a wrapper around it gets the fallback.
    for (const auto& r : kReadings)
        if (r.text == text)
            return r.read;
    return measure<words::kNoUnit>;
}
} // namespace tarvo
