// The step summary and the marks a step's settings leave on its pad.
#include "ui/editor/StepMenu.h"

#include <gtest/gtest.h>

using namespace tarvo;
using ui::StepMenu;

namespace
{
// The step is always on. With micro 0, condition 0, probability 100, ratchet 1 and the rest off or
// zero, nothing is added to the summary and no mark is drawn.
seq::Step stepWith (int micro, int condition, int probability, int ratchet, bool accent, bool mute, int locks)
{
    seq::Step s;
    s.trig = 1;
    s.micro = (int8_t) micro;
    s.condition = (uint8_t) condition;
    s.probability = (uint8_t) probability;
    s.ratchet = (uint8_t) ratchet;
    s.accent = accent;
    s.mute = mute;
    s.lockCount = (uint8_t) locks;
    return s;
}

// The index counts steps from zero, so 4 gives "S5". The limit is the largest number of characters
// allowed.
struct SummaryCase
{
    seq::Step step;
    int index, limit;
    const char* expected;
};
} // namespace

TEST (StepSummary, TokensStopAtTheFirstOverflow)
{
    // Tokens come in a fixed order: step, micro, condition, probability, ratchet, accent or mute,
    // locks. "S5 -6 P50" has 9 characters and " R3" makes 12, so a limit of 12 takes it and 11
    // does not. "S64" needs 3 characters and is dropped at a limit of 2.
    const auto busy = stepWith (-6, 0, 50, 3, true, false, 2);
    const SummaryCase cases[] = {
        { busy, 4, 11, "S5 -6 P50" },              // adding R3 would make 12
        { busy, 4, 40, "S5 -6 P50 R3 A 2V" },
        { busy, 4, 12, "S5 -6 P50 R3" },
        { busy, 4, 1, "" },                          // the first token overflows
        { busy, 63, 2, "" },
        { stepWith (0, 11, 100, 1, true, false, 0), 0, 6, "S1" }, // "A" would fit but is not tried
        { stepWith (3, 0, 100, 1, false, true, 0), 9, 20, "S10 +3 M" },
        { seq::Step {}, 0, 11, "S1" },
    };
    for (const auto& c : cases)
        EXPECT_EQ (StepMenu::summary (c.step, c.index, c.limit), juce::String (c.expected)) << c.expected;
}

TEST (StepSummary, ConditionShortForms)
{
    // The step menu offers conditions 0 to 15. The last case, 16, lies one past them and is
    // expected to read as ALWAYS.
    const std::pair<int, const char*> cases[] = {
        { 1, "S1 1:2" },    { 9, "S1 4:4" },    { 10, "S1 FIL" },   { 11, "S1 -FIL" }, { 12, "S1 PRE" },
        { 13, "S1 -PRE" }, { 14, "S1 1ST" },   { 15, "S1 -1ST" }, { 16, "S1 ALWAYS" },
    };
    for (const auto& [condition, expected] : cases)
        EXPECT_EQ (StepMenu::summary (stepWith (0, condition, 100, 1, false, false, 0), 0, 40), juce::String (expected));
}

namespace
{
const juce::Colour kAccent { 0xfffd4633 };
const juce::Colour kInk { 0xffebebeb };
// The pad leaves a margin of 10 pixels in the 80 x 70 image, so paint outside the pad can be
// detected.
const juce::Rectangle<float> kPad { 10.0f, 10.0f, 60.0f, 50.0f };

juce::Image marksOf (const seq::Step& s)
{
    // The image starts out cleared to transparent, so an alpha of 0 later means that nothing was
    // drawn on that pixel.
    juce::Image image (juce::Image::ARGB, 80, 70, true);
    juce::Graphics g (image);
    StepMenu::drawMarks (g, kPad, s, kAccent, kInk);
    return image;
}

// Alpha is compared as well as the three colours, so a faint wash does not pass for a solid
// colour. The tolerance allows for smoothed edges and text.
bool near (juce::Colour a, juce::Colour b, int tolerance = 24)
{
    return std::abs (a.getRed() - b.getRed()) <= tolerance && std::abs (a.getGreen() - b.getGreen()) <= tolerance
           && std::abs (a.getBlue() - b.getBlue()) <= tolerance && std::abs (a.getAlpha() - b.getAlpha()) <= tolerance;
}

// Pixels of a rectangle close to a colour.
int count (const juce::Image& image, juce::Rectangle<int> area, juce::Colour colour, int tolerance)
{
    int n = 0;
    for (int y = area.getY(); y < area.getBottom(); ++y)
        for (int x = area.getX(); x < area.getRight(); ++x)
            n += near (image.getPixelAt (x, y), colour, tolerance) ? 1 : 0;
    return n;
}

// Counts pixels that are more than half opaque, whatever their colour.
int opaque (const juce::Image& image, juce::Rectangle<int> area)
{
    int n = 0;
    for (int y = area.getY(); y < area.getBottom(); ++y)
        for (int x = area.getX(); x < area.getRight(); ++x)
            n += image.getPixelAt (x, y).getAlpha() > 128 ? 1 : 0;
    return n;
}
} // namespace

TEST (StepMarks, PlainStepDrawsNothing)
{
    EXPECT_EQ (opaque (marksOf (stepWith (0, 0, 100, 1, false, false, 0)), { 0, 0, 80, 70 }), 0);
}

TEST (StepMarks, AccentBarAndRatchetDots)
{
    // On this pad the bar covers x 14 to 66 and y 11.5 to 14.5. Row 13 is fully inside it, x = 12
    // lies to its left and y = 17 below it.
    const auto image = marksOf (stepWith (0, 0, 100, 3, true, false, 0));
    // Accent bar (x + 4, y + 1.5, w - 8, 3).
    EXPECT_TRUE (near (image.getPixelAt (20, 13), kAccent));
    EXPECT_TRUE (near (image.getPixelAt (65, 13), kAccent));
    EXPECT_EQ (image.getPixelAt (20, 17).getAlpha(), 0);
    EXPECT_EQ (image.getPixelAt (12, 13).getAlpha(), 0);
    // yb = y + h - 19 = 41; three 4 x 4 dots from (x + w - 10, yb + 4) leftwards by 7.
    for (int x : { 62, 55, 48 })
        EXPECT_TRUE (near (image.getPixelAt (x, 47), kInk)) << x;
    EXPECT_EQ (image.getPixelAt (41, 47).getAlpha(), 0);
}

TEST (StepMarks, MutedHatchingWithLongRatchetAndCondition)
{
    const auto image = marksOf (stepWith (0, 11, 100, 6, true, true, 0));
    // Grey wash inside the rounded pad, outside the hatching clip (x + 3 ..).
    EXPECT_TRUE (near (image.getPixelAt (12, 35), juce::Colour (0xffa0a0a0).withAlpha (0.35f), 12));
    EXPECT_EQ (image.getPixelAt (9, 35).getAlpha(), 0);
    // Hatching: dark lines only inside the clip (13..67 x 13..57).
    int dark = 0;
    for (int y = 20; y < 40; ++y)
        for (int x = 14; x < 40; ++x)
            dark += image.getPixelAt (x, y).getBrightness() < 0.3f && image.getPixelAt (x, y).getAlpha() > 100 ? 1 : 0;
    // The area has 26 * 20 = 520 pixels. More than 20 dark ones prove that lines are there, and
    // fewer than 260 prove that they do not fill the pad.
    EXPECT_GT (dark, 20);
    EXPECT_LT (dark, 26 * 20 / 2);
    // "x6" in the right box (x + w - 26, yb, 22, 12), "!FILL" in the left one.
    EXPECT_GT (count (image, { 44, 41, 22, 12 }, kInk, 40), 8);
    EXPECT_GT (count (image, { 15, 41, 30, 12 }, kInk, 40), 8);
    // The accent bar still shows on a muted step; the wider tolerance allows for what muting draws
    // around it.
    EXPECT_TRUE (near (image.getPixelAt (40, 13), kAccent, 40));
}
