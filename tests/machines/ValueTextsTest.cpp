// Value texts of the host parameters: a table of values and their texts, with the rounding edges.
#include "machines/ValueTexts.h"
#include <gtest/gtest.h>
#include <cmath>
#include <limits>

namespace texts = tarvo::texts;

namespace
{
struct Case
{
    juce::String (*fn) (float, int);
    const char* name;
    float value;
    const char* text;
};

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
    { FN (valeur127Text), 63.5f, "64" },
    { FN (valeur127Text), 64.5f, "64" },
    { FN (valeur127Text), 127.0f, "127" },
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

TEST (ValueTexts, MaximumLengthIsIgnored)
{
    EXPECT_EQ (texts::levelText (-60.0f, 1), "-inf dB");
    EXPECT_EQ (texts::hertz (20000.0f, 0), "20000 Hz");
}

TEST (ValueTexts, StepLengths)
{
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
        EXPECT_EQ (texts::pasTexte (c.value), c.text) << c.value;
}

TEST (ValueTexts, Rounding)
{
    // Halves away from zero vs halves to even.
    EXPECT_EQ (texts::roundHalfAway (2.5), 3);
    EXPECT_EQ (texts::roundHalfAway (-2.5), -3);
    EXPECT_EQ (texts::roundHalfEven (2.5), 2);
    EXPECT_EQ (texts::roundHalfEven (3.5), 4);
    EXPECT_EQ (texts::roundHalfEven (-2.5), -2);
    EXPECT_EQ (texts::roundHalfEven (std::nan ("")), 0);
    EXPECT_EQ (texts::roundHalfEven (1e12), std::numeric_limits<int>::max());
    EXPECT_EQ (texts::oneDecimalOrInt (99.94f), "99.9");
    EXPECT_EQ (texts::oneDecimalOrInt (100.0f), "100");
}

TEST (ValueTexts, NearlyEqualIsRelativeToTheLargerMagnitude)
{
    const float eps = std::numeric_limits<float>::epsilon();
    EXPECT_TRUE (texts::nearlyEqual (1.0f, 1.0f + eps));
    EXPECT_FALSE (texts::nearlyEqual (1.0f, 1.0f + 2 * eps));
    EXPECT_TRUE (texts::nearlyEqual (-1000.0f, std::nextafter (-1000.0f, 0.0f)));
    EXPECT_TRUE (texts::nearlyEqual (0.0f, std::numeric_limits<float>::min()));
    EXPECT_FALSE (texts::nearlyEqual (0.0f, 1e-30f));
    const float inf = std::numeric_limits<float>::infinity();
    EXPECT_TRUE (texts::nearlyEqual (inf, inf));
    EXPECT_FALSE (texts::nearlyEqual (inf, 1e38f));
    EXPECT_FALSE (texts::nearlyEqual (std::nanf (""), std::nanf ("")));
}

TEST (ValueTexts, NamedTables)
{
    EXPECT_STREQ (texts::divisionTexte (0), "OFF");
    EXPECT_STREQ (texts::divisionTexte (1), "1/8 step");
    EXPECT_STREQ (texts::divisionTexte (9), "1.5 steps");
    EXPECT_STREQ (texts::divisionTexte (16), "16 steps");
    EXPECT_STREQ (texts::divisionTexte (17), "");
    EXPECT_STREQ (texts::trackName (1), "BD");
    EXPECT_STREQ (texts::trackName (16), "P4");
    EXPECT_STREQ (texts::trackName (0), "");
    EXPECT_STREQ (texts::trackName (17), "");
}
