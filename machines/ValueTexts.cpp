/*
 * Turns parameter values into the texts a host shows. Most functions take a value in its own units
 * and go straight to rounding and a unit word; physicalText takes a normalised value, settles the
 * special cases first, then converts it and picks a format by the spec's unit. Units and special
 * names come mostly from the shared word tables, which the readers of typed text also use, so a
 * word changed there changes both sides. Nothing here keeps state between calls.
 */
#include "machines/ValueTexts.h"

#include "machines/ParamLaw.h"
#include "machines/ValueWords.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <numeric>

namespace tarvo::texts
{
namespace
{
// Indexed by the rounded parameter value; the same 17 lengths in the same order as kDivisions,
// without the word "step".
constexpr const char* kRetrigTimes[] = { "OFF", "1/8", "1/6", "1/4", "1/3", "1/2", "2/3", "3/4", "1",
                                         "1.5", "2", "3", "4", "6", "8", "12", "16" };

constexpr const char* kDivisions[] = { "OFF", "1/8 step", "1/6 step", "1/4 step", "1/3 step", "1/2 step",
                                       "2/3 step", "3/4 step", "1 step", "1.5 steps", "2 steps", "3 steps",
                                       "4 steps", "6 steps", "8 steps", "12 steps", "16 steps" };

constexpr const char* kTrackNames[] = { "BD", "SD", "HT", "MT", "LT", "CP", "RS", "CB",
                                        "CH", "OH", "RD", "CR", "P1", "P2", "P3", "P4" };

constexpr int kTableSize = (int) std::size (kRetrigTimes);

// The number followed by a blank and word `w` of the unit.
juce::String withUnit (const juce::String& number, const words::Unit& unit, int w = 0)
{
    return number + " " + unit.words[w].word;
}

// Casting a double outside the int range is undefined, so the value is clamped while still a
// double. NaN would pass through the clamp and is caught before it.
int toInt (double rounded)
{
    if (std::isnan (rounded))
        return 0;
    return (int) std::clamp (rounded, (double) std::numeric_limits<int>::min(), (double) std::numeric_limits<int>::max());
}

// One decimal, with a magnitude below 0.05 shown as zero (so never "-0.0").
juce::String tenthsNoNegativeZero (float x)
{
    return decimals (std::abs (x) < 0.05f ? 0.0 : (double) x, 1);
}

// "12.500" -> "12.5", "3.000" -> "3", "10.000" -> "10".
juce::String trimZeros (juce::String s)
{
    // The test for a point ends the loop once the point itself is dropped, so "10." becomes "10"
    // and keeps its zero.
    while (s.containsChar ('.') && (s.endsWithChar ('0') || s.endsWithChar ('.')))
        s = s.dropLastCharacters (1);
    return s;
}

bool nearlyWhole (float x)
{
    // The tolerance absorbs float error, so a step computed as 3.0000002 still counts as whole.
    return nearlyEqual (x, std::round (x));
}

juce::String percentOf (const ParamSpec& spec, float p)
{
    // Cubic parameters show tenths below 10, stepped ones only where a step falls between
    // integers: 12.5 reads "12.5 %" when stepped, but "12 %" when neither stepped nor cubic.
    const bool tenths = (spec.cubic && p < 10.0f) || (spec.steps > 0 && ! nearlyWhole (p));
    return withUnit (tenths ? decimals (p, 1) : whole (p), words::kPercent);
}

juce::String millisecondsOf (float p)
{
    // Entry 1 of the millisecond words must stay "s": its scale, 1000, is both the switching point
    // and the divisor. 250 gives "250 ms" and 1500 gives "1.50 s".
    const auto second = static_cast<float> (words::kMilliseconds.words[1].scale);
    return p < second ? withUnit (oneDecimalOrInt (p), words::kMilliseconds)
                      : withUnit (decimals (p / second, 2), words::kMilliseconds, 1);
}

juce::String signedDecibelsOf (float p)
{
    // The plus sign uses the same 0.05 limit as the zero rule, so 0.04 reads "0.0 dB" without a
    // sign.
    return withUnit ((p > 0.05f ? "+" : "") + tenthsNoNegativeZero (p), words::kDecibels);
}

// A track chosen by a whole number: `none` below 1, else the track's name (16 at most).
juce::String trackOf (float p, const char* none)
{
    const int g = roundHalfEven (p);
    return g < 1 ? juce::String (none) : juce::String (trackName (std::min (g, 16)));
}

juce::String rateOf (float p)
{
    // Rounding comes before the test, so 1.5 becomes 2 and reads "1/2", while 1.4 reads "FULL".
    const int g = roundHalfEven (p);
    return g < 2 ? juce::String (words::kFullRate) : "1/" + juce::String (g);
}

juce::String formatPhysical (const ParamSpec& spec, float p)
{
    switch (spec.unit)
    {
        case ParamUnit::Percent: return percentOf (spec, p);
        case ParamUnit::Hertz: return hertz (p, 0);
        case ParamUnit::Milliseconds: return millisecondsOf (p);
        case ParamUnit::Semitones: return withUnit (decimals (p, 1), words::kSemitones);
        case ParamUnit::Integer: return whole (p);
        case ParamUnit::Steps: return stepsText (p);
        case ParamUnit::Decibels: return signedDecibelsOf (p);
        case ParamUnit::Source: return trackOf (p, words::kMainMix);
        case ParamUnit::Destination: return trackOf (p, words::kNextTrack);
        case ParamUnit::Rate: return rateOf (p);
        default: return decimals (p, 2); // Plain, FmRatio (the ratio itself) and unknown codes
    }
}

juce::String eighthsOfAStep (float x)
{
    // Counts eighths and reduces by the common divisor: 0.75 gives 6, divisor 2, so "3/4 step".
    // The divisor is at least 1 even when n is 0.
    const int n = roundHalfEven (8.0f * x);
    const int g = std::gcd (n, 8);
    return withUnit (juce::String (n / g) + "/" + juce::String (8 / g), words::kSteps);
}
} // namespace

int roundHalfEven (double x)
{
    // nearbyint follows the current floating-point rounding mode; halves go to even only under the
    // default one.
    return toInt (std::nearbyint (x));
}

juce::String decimals (double x, int places)
{
    return juce::String (x, places);
}

juce::String whole (double x)
{
    return juce::String (roundHalfEven (x));
}

bool nearlyEqual (float a, float b)
{
    // Without this exit an infinity would equal any finite number, because the difference and the
    // relative tolerance would both be infinite.
    if (! (std::isfinite (a) && std::isfinite (b)))
        return a == b;
    const float diff = std::abs (a - b);
    // The absolute limit serves values around zero, where the relative tolerance shrinks to almost
    // nothing.
    return diff <= std::numeric_limits<float>::min()
        || diff <= std::numeric_limits<float>::epsilon() * std::max (std::abs (a), std::abs (b));
}

juce::String decibels (float x, int)
{
    return withUnit (tenthsNoNegativeZero (x), words::kDecibels);
}

juce::String percentText (float x, int)
{
    return withUnit (decimals (x, 1), words::kPercent);
}

juce::String hertz (float x, int)
{
    return withUnit (oneDecimalOrInt (x), words::kHertz);
}

juce::String plain (float x, int)
{
    return decimals (x, 2);
}

juce::String levelText (float x, int maxLength)
{
    return x <= -60.0f ? juce::String (words::kSilence) : decibels (x, maxLength);
}

juce::String panText (float x, int)
{
    const int n = roundHalfEven (100.0f * x);
    if (n == 0)
        return words::kCentre;
    // Widened before negating, because the lowest int has no positive counterpart. -0.25 gives "25
    // L".
    return n < 0 ? juce::String (-(juce::int64) n) + " " + words::kLeft : juce::String (n) + " " + words::kRight;
}

juce::String msText (float x, int)
{
    return millisecondsOf (x);
}

juce::String rtrgText (float x, int)
{
    // Tested before rounding, since 16.5 would round to the even 16 and never reach "INF".
    return x >= 16.5f ? juce::String (words::kInfinite) : whole (x);
}

juce::String rtimText (float x, int)
{
    return kRetrigTimes[std::clamp (roundHalfEven (x), 0, kTableSize - 1)];
}

juce::String value127Text (float x, int)
{
    return whole (x);
}

juce::String bpmText (float x, int)
{
    return withUnit (decimals (x, 2), words::kBpm);
}

juce::String delayTimeText (float x, int)
{
    // Counts thirty-seconds; a count without its own name is left unreduced, so 6 reads "6/32".
    const int n = roundHalfEven (x);
    switch (n)
    {
        case 1: return "1/32";
        case 2: return "1/16";
        case 4: return "1/8";
        case 8: return "1/4";
        case 16: return "1/2";
        case 32: return "1/1";
        default: return juce::String (n) + "/32";
    }
}

juce::String onOffText (float x, int)
{
    return x >= 0.5f ? words::kOn : words::kOff;
}

juce::String secondsText (float x, int)
{
    return withUnit (decimals (x, 2), words::kSeconds);
}

juce::String qText (float x, int)
{
    return juce::String (words::kQuality) + " " + decimals (x, 2);
}

juce::String ratioText (float x, int)
{
    return decimals (x, 1) + words::kRatioWords[0].word;
}

juce::String oneDecimalOrInt (float x)
{
    // The limit applies to the unrounded value: 99.96 reads "100.0", while 100 reads "100".
    return x < 100.0f ? decimals (x, 1) : whole (x);
}

juce::String stepsText (float x)
{
    // Written as a negation so that NaN also gives "0".
    if (! (x > 0.0f))
        return "0";
    if (x < 1.0f)
        return eighthsOfAStep (x);
    return withUnit (trimZeros (decimals (x, 3)), words::kSteps, nearlyEqual (x, 1.0f) ? 0 : 1);
}

juce::String physicalText (const ParamSpec& spec, float v)
{
    // The order decides which text wins: infinite before blank, blank before off, and all three
    // before any conversion.
    if (isInfinite (spec, v))
        return words::kInfinite;
    if (spec.blank)
        return "--";
    if (isOff (spec, v))
        return words::kOff;
    // Handled here because the index comes from the normalised value, not the physical one: 0.5
    // gives 8, "1 step".
    if (spec.unit == ParamUnit::RetrigTime)
        return divisionText (roundHalfAway (16.0f * clampUnit (v)));
    return formatPhysical (spec, physicalValue (spec, v));
}

const char* divisionText (int index)
{
    // The cast turns a negative index into a huge one, so one comparison covers both ends.
    return (unsigned) index < std::size (kDivisions) ? kDivisions[index] : "";
}

const char* trackName (int track)
{
    return (unsigned) (track - 1) < std::size (kTrackNames) ? kTrackNames[track - 1] : "";
}
} // namespace tarvo::texts
