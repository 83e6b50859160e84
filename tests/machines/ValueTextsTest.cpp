// Value texts of the host parameters: a table of values and their texts, with the rounding edges.
#include "machines/ValueTexts.h"
#include "machines/ParamLaw.h"
#include <gtest/gtest.h>
#include <cmath>
#include <limits>

namespace texts = tarvo::texts;

namespace
{
struct Case
{
    // The second argument is the maximum text length that a host may pass along with the value.
    juce::String (*fn) (float, int);
    const char* name;
    float value;
    const char* text;
};

// Expands to two initialisers, the function pointer and its spelled name, so the name printed on a
// failure cannot drift from the function called.
#define FN(f) texts::f, #f

const Case kCases[] = {
    // A magnitude below 0.05 dB reads as zero, without sign; percentages keep "-0.0".
    { FN (decibels), -0.04f, "0.0 dB" },
    { FN (decibels), 0.04f, "0.0 dB" },
    { FN (decibels), -0.05f, "-0.1 dB" },
    { FN (decibels), 3.25f, "3.2 dB" }, // decimals are correctly rounded, 3.25 is exact
    { FN (decibels), 24.0f, "24.0 dB" },
    { FN (percentText), -0.04f, "-0.0 %" },
    { FN (percentText), 38.0f, "38.0 %" },
    { FN (percentText), -100.0f, "-100.0 %" },
    { FN (levelText), -60.0f, "-inf dB" },
    { FN (levelText), -59.99f, "-60.0 dB" },
    { FN (levelText), -0.04f, "0.0 dB" },
    { FN (levelText), 6.0f, "6.0 dB" },
    // Hertz: one decimal below 100, whole (halves to even) from 100.
    { FN (hertz), 99.94f, "99.9 Hz" },
    { FN (hertz), 99.96f, "100.0 Hz" },
    { FN (hertz), 100.5f, "100 Hz" },
    { FN (hertz), 101.5f, "102 Hz" },
    { FN (hertz), 20000.0f, "20000 Hz" },
    { FN (plain), 0.707f, "0.71" },
    { FN (plain), 20.0f, "20.00" },
    // Pan: halves to even on 100 x.
    { FN (panText), -0.25f, "25 L" },
    { FN (panText), 0.004f, "C" },
    { FN (panText), 0.0f, "C" },
    { FN (panText), 0.125f, "12 R" },
    { FN (panText), -0.125f, "12 L" },
    { FN (panText), 1.0f, "100 R" },
    { FN (msText), 0.1f, "0.1 ms" },
    { FN (msText), 99.95f, "99.9 ms" },
    { FN (msText), 150.5f, "150 ms" },
    { FN (msText), 999.6f, "1000 ms" },
    { FN (msText), 1000.0f, "1.00 s" },
    { FN (msText), 8000.0f, "8.00 s" },
    { FN (rtrgText), 0.0f, "0" },
    { FN (rtrgText), 2.5f, "2" },
    { FN (rtrgText), 16.4f, "16" },
    { FN (rtrgText), 16.5f, "INF" },
    { FN (rtrgText), 17.0f, "INF" },
    { FN (rtimText), 0.0f, "OFF" },
    { FN (rtimText), 5.0f, "1/2" },
    { FN (rtimText), 7.5f, "1" },
    { FN (rtimText), 16.0f, "16" },
    { FN (rtimText), 20.0f, "16" },
    { FN (rtimText), -3.0f, "OFF" },
    { FN (value127Text), 63.5f, "64" },
    { FN (value127Text), 64.5f, "64" },
    { FN (value127Text), 127.0f, "127" },
    { FN (bpmText), 120.0f, "120.00 BPM" },
    { FN (bpmText), 20.005f, "20.00 BPM" }, // the float below 20.005
    { FN (delayTimeText), 1.0f, "1/32" },
    { FN (delayTimeText), 2.0f, "1/16" },
    { FN (delayTimeText), 3.0f, "3/32" },
    { FN (delayTimeText), 4.0f, "1/8" },
    { FN (delayTimeText), 8.0f, "1/4" },
    { FN (delayTimeText), 16.0f, "1/2" },
    { FN (delayTimeText), 32.0f, "1/1" },
    { FN (delayTimeText), 64.0f, "64/32" },
    { FN (delayTimeText), 2.5f, "1/16" },
    { FN (onOffText), 0.5f, "ON" },
    { FN (onOffText), 0.49f, "OFF" },
    { FN (secondsText), 1.6f, "1.60 s" },
    { FN (qText), 1.0f, "Q 1.00" },
    { FN (qText), 0.3f, "Q 0.30" },
    { FN (ratioText), 4.0f, "4.0:1" },
    { FN (ratioText), 20.0f, "20.0:1" },
};

#undef FN
} // namespace

TEST (ValueTexts, TableOfValuesAndTexts)
{
    for (const auto& c : kCases)
        EXPECT_EQ (c.fn (c.value, 64), c.text) << c.name << "(" << c.value << ")";
}

// Both lengths are shorter than the texts, which still come back whole; a caller with limited room
// has to cut them itself.
TEST (ValueTexts, MaximumLengthIsIgnored)
{
    EXPECT_EQ (texts::levelText (-60.0f, 1), "-inf dB");
    EXPECT_EQ (texts::hertz (20000.0f, 0), "20000 Hz");
}

TEST (ValueTexts, StepLengths)
{
    // Below one step the value is rounded to whole eighths and the fraction reduced: 0.1875 is 1.5
    // eighths, rounds to 2 and reads "1/4". The ends of that rounding keep the fraction form, so
    // 0.97 (7.76 eighths, rounded to 8) reads "1/1 step" and not "1 step". From one step on, up to
    // three decimals are shown without trailing zeros. Zero, negative and NaN lengths give a bare
    // "0".
    const struct { float value; const char* text; } kSteps[] = {
        { 0.0f, "0" }, { -1.0f, "0" }, { std::numeric_limits<float>::quiet_NaN(), "0" },
        { 0.125f, "1/8 step" }, { 0.25f, "1/4 step" }, { 0.375f, "3/8 step" }, { 0.5f, "1/2 step" },
        { 0.625f, "5/8 step" }, { 0.75f, "3/4 step" }, { 0.875f, "7/8 step" },
        { 0.05f, "0/1 step" },    // 0.4 eighths
        { 0.0625f, "0/1 step" },  // 0.5 eighths: halves go to the even neighbour
        { 0.1875f, "1/4 step" },  // 1.5 eighths
        { 0.97f, "1/1 step" },
        { 1.0f, "1 step" }, { 1.25f, "1.25 steps" }, { 2.5f, "2.5 steps" }, { 3.0f, "3 steps" },
        { 10.0f, "10 steps" }, { 16.0f, "16 steps" }, { 1.3333334f, "1.333 steps" },
    };
    for (const auto& c : kSteps)
        EXPECT_EQ (texts::stepsText (c.value), c.text) << c.value;
}

TEST (ValueTexts, Rounding)
{
    // Halves away from zero vs halves to even.
    EXPECT_EQ (tarvo::roundHalfAway (2.5f), 3);
    EXPECT_EQ (tarvo::roundHalfAway (-2.5f), -3);
    EXPECT_EQ (texts::roundHalfEven (2.5), 2);
    EXPECT_EQ (texts::roundHalfEven (3.5), 4);
    EXPECT_EQ (texts::roundHalfEven (-2.5), -2);
    // Converting NaN or an oversized double to int is undefined in C++, so both need a defined
    // result: 0 for NaN, the largest int for 1e12.
    EXPECT_EQ (texts::roundHalfEven (std::nan ("")), 0);
    EXPECT_EQ (texts::roundHalfEven (1e12), std::numeric_limits<int>::max());
    EXPECT_EQ (texts::oneDecimalOrInt (99.94f), "99.9");
    EXPECT_EQ (texts::oneDecimalOrInt (100.0f), "100");
}

TEST (ValueTexts, NearlyEqualIsRelativeToTheLargerMagnitude)
{
    const float eps = std::numeric_limits<float>::epsilon();
    // The tolerance is epsilon times the larger magnitude. At 1 a gap of one epsilon passes and
    // two fail; at 1000 the neighbouring float is about 0.00006 away, within the allowed 0.00012.
    EXPECT_TRUE (texts::nearlyEqual (1.0f, 1.0f + eps));
    EXPECT_FALSE (texts::nearlyEqual (1.0f, 1.0f + 2 * eps));
    EXPECT_TRUE (texts::nearlyEqual (-1000.0f, std::nextafter (-1000.0f, 0.0f)));
    // Near zero a relative tolerance shrinks to nothing, so a tiny absolute one must apply too:
    // the smallest normal float equals 0, 1e-30 does not.
    EXPECT_TRUE (texts::nearlyEqual (0.0f, std::numeric_limits<float>::min()));
    EXPECT_FALSE (texts::nearlyEqual (0.0f, 1e-30f));
    const float inf = std::numeric_limits<float>::infinity();
    // Infinities need care: inf - inf is NaN, which would fail a difference test, and against 1e38
    // both the gap and the scaled tolerance are infinite, which would pass one.
    EXPECT_TRUE (texts::nearlyEqual (inf, inf));
    EXPECT_FALSE (texts::nearlyEqual (inf, 1e38f));
    EXPECT_FALSE (texts::nearlyEqual (std::nanf (""), std::nanf ("")));
}

TEST (ValueTexts, NamedTables)
{
    // EXPECT_STREQ compares the characters; EXPECT_EQ on these C strings would compare pointers.
    // An index outside a table gives an empty string, not null. Divisions start at 0 with "OFF",
    // track names at 1.
    EXPECT_STREQ (texts::divisionText (0), "OFF");
    EXPECT_STREQ (texts::divisionText (1), "1/8 step");
    EXPECT_STREQ (texts::divisionText (9), "1.5 steps");
    EXPECT_STREQ (texts::divisionText (16), "16 steps");
    EXPECT_STREQ (texts::divisionText (17), "");
    EXPECT_STREQ (texts::trackName (1), "BD");
    EXPECT_STREQ (texts::trackName (16), "P4");
    EXPECT_STREQ (texts::trackName (0), "");
    EXPECT_STREQ (texts::trackName (17), "");
}

namespace
{
// Steps of 0 means a continuous parameter. The unit is a plain int so that a number outside
// ParamUnit can be tried, as the last row of kPhysical does with 42.
tarvo::ParamSpec spec (int unit, float minimum, float maximum, int steps = 0)
{
    tarvo::ParamSpec s;
    s.unit = unit;
    s.minimum = minimum;
    s.maximum = maximum;
    s.steps = steps;
    return s;
}

// Takes the spec by value and returns the changed copy, so it can wrap spec() inside a table row;
// a second flag would need a nested call.
tarvo::ParamSpec with (tarvo::ParamSpec s, bool tarvo::ParamSpec::*flag)
{
    s.*flag = true;
    return s;
}

using U = tarvo::ParamUnit;
using S = tarvo::ParamSpec;

struct PhysicalCase
{
    tarvo::ParamSpec spec;
    // Normalised position in the range, not a value in the parameter's unit.
    float value;
    const char* text;
};

// The position is first mapped to the range: 27.2/36 over -24..12 dB gives -24 + 27.2 = 3.2. Cubic
// specs cube it first, so 0.25 of 100 % is 1.5625, shown as "1.6 %"; logarithmic ones move by
// ratio, so halfway from 28 to 110 Hz is the root of 28 x 110, about 55.5. RetrigTime counts
// sixteenths of the range as a division index: 0.3125 is entry 5, "1/2 step". Source clamps to the
// last track, so 20 still reads "P4", and an unknown unit falls back to two decimals.
const PhysicalCase kPhysical[] = {
    // INF at the top: with 17 steps from R(16.5) = 17 on; continuous from 253/254.
    { with (spec (U::Integer, 0, 17, 17), &S::infAtMax), 33.0f / 34.0f, "INF" },
    { with (spec (U::Integer, 0, 17, 17), &S::infAtMax), 0.9f, "15" },
    { with (spec (U::Milliseconds, 10, 1000), &S::infAtMax), 0.996063f, "INF" },
    { with (spec (U::Milliseconds, 10, 1000), &S::infAtMax), 0.996062f, "996 ms" },
    { with (spec (U::Percent, 0, 100), &S::blank), 0.5f, "--" },
    // Decibels: OFF below 1/254 whatever the range; "+" above 0.05.
    { spec (U::Decibels, -24, 12), 0.0f, "OFF" },
    { spec (U::Decibels, -24, 12), 0.5f, "-6.0 dB" },
    { spec (U::Decibels, -24, 12), 27.2f / 36.0f, "+3.2 dB" },
    { spec (U::Decibels, -24, 12), 24.04f / 36.0f, "0.0 dB" },
    { spec (U::Decibels, -24, 12), 1.0f, "+12.0 dB" },
    { spec (U::RetrigTime, 0, 1), 0.0f, "OFF" },
    { spec (U::RetrigTime, 0, 1), 0.3125f, "1/2 step" },
    { spec (U::RetrigTime, 0, 1), 1.0f, "16 steps" },
    // Percent: whole, except one decimal for a stepped value that is not whole or a cubic one below 10.
    { spec (U::Percent, 0, 100, 128), 0.5f, "50 %" },
    { spec (U::Percent, 0, 100, 128), 1.0f / 128.0f, "0.8 %" },
    { spec (U::Percent, 0, 100), 0.25f, "25 %" },
    { with (spec (U::Percent, 0, 100), &S::cubic), 0.25f, "1.6 %" },
    { with (spec (U::Percent, 0, 100), &S::cubic), 0.45f, "9.1 %" },
    { with (spec (U::Percent, 0, 100), &S::cubic), 0.5f, "12 %" }, // 12.5 whole, halves to even
    { with (spec (U::Percent, 0, 100), &S::cubic), 1.0f, "100 %" },
    { with (spec (U::Hertz, 28, 110), &S::logarithmic), 0.5f, "55.5 Hz" },
    { with (spec (U::Hertz, 28, 110), &S::logarithmic), 1.0f, "110 Hz" },
    { with (spec (U::Milliseconds, 80, 2000), &S::logarithmic), 0.0f, "80.0 ms" },
    { with (spec (U::Milliseconds, 80, 2000), &S::logarithmic), 1.0f, "2.00 s" },
    { spec (U::Semitones, 0, 48), 0.5f, "24.0 st" },
    { spec (U::Semitones, -24, 24), 0.0f, "-24.0 st" },
    { spec (U::Plain, 1.5f, 1.8f), 0.3f, "1.59" },
    { spec (U::Integer, 0, 3, 3), 0.5f, "2" },
    // FmRatio walks the table within the range; the value is clamped.
    { spec (U::FmRatio, 0.5f, 2), 0.7f, "1.50" },
    { spec (U::FmRatio, 0.5f, 2), -1.0f, "0.50" },
    { spec (U::FmRatio, 0.5f, 2), 2.0f, "2.00" },
    { spec (U::Steps, 0, 16, 64), 0.5f, "8 steps" },
    { spec (U::Steps, 0, 1), 0.125f, "1/8 step" },
    { spec (U::Source, 0, 16, 16), 0.0f, "MAIN" },
    { spec (U::Source, 0, 16, 16), 1.0f / 16.0f, "BD" },
    { spec (U::Source, 0, 16, 16), 1.0f, "P4" },
    { spec (U::Source, 0, 20), 1.0f, "P4" },
    { spec (U::Destination, 0, 16, 16), 0.0f, "NEXT" },
    { spec (U::Destination, 0, 16, 16), 0.75f, "CR" },
    // A rate divisor falling from 8 to 1.
    { spec (U::Rate, 8, 1, 7), 0.0f, "1/8" },
    { spec (U::Rate, 8, 1, 7), 1.0f, "FULL" },
    { spec (42, 0, 1), 0.123f, "0.12" },
};
} // namespace

TEST (ValueTexts, MachineParameterTexts)
{
    // The rows carry no name, so the message identifies a failing one by its unit, range and
    // position.
    for (const auto& c : kPhysical)
        EXPECT_EQ (texts::physicalText (c.spec, c.value), c.text)
            << "unit " << c.spec.unit << " range " << c.spec.minimum << ".." << c.spec.maximum << " at " << c.value;
}
