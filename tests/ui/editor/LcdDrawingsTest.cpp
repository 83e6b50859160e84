// The LCD's composite drawings: the level column, the waveform view with its
// header, markers and labels, and the shortening of names.
#include "tests/ui/editor/LcdGrid.h"
#include "ui/editor/LcdDrawings.h"

#include <gtest/gtest.h>

using namespace tarvo;
using lcd::Screen;
using test::grid;

namespace
{
// At 1000 frames a second, the length in seconds is the frame count over 1000: 100 frames read as
// 0.10S in the header.
SampleData sampleOf (std::vector<float> frames, const char* name = "kick_01.wav")
{
    SampleData s;
    s.frames = std::move (frames);
    s.sampleRate = 1000.0;
    s.name = name;
    return s;
}

// Returns the texts in drawing order, so front() is the first one drawn. Tests that read traces
// build their Screen with `true`; those that check only pixels mostly use the default.
std::vector<juce::String> textsOf (const Screen& s)
{
    std::vector<juce::String> out;
    for (const auto& t : s.traces())
        if (t.kind == Screen::Kind::text)
            out.push_back (t.text);
    return out;
}

// Compares whole strings, so looking for "S" does not match the S that ends the header.
bool hasText (const Screen& s, const char* text)
{
    for (const auto& t : textsOf (s))
        if (t == text)
            return true;
    return false;
}
} // namespace

TEST (LcdDrawings, LevelColumnAtHalf)
{
    Screen s;
    lcd::levelColumn (s, 0.5f);
    // The bar is the #### block in columns 37 to 40. Its foot is row 29 and its full height 19
    // rows, up to row 11; half of that, 9.5, rounds to 10 rows, so it starts at row 20.
    EXPECT_EQ (grid (s, 30, 0, 16, 32),
               juce::String ("................\n"
                             "#...............\n"
                             "#..+...+++.+.+..\n"
                             "#..+...+...+.+..\n"
                             "#..+...+++.+.+..\n"
                             "#..+...+...+.+..\n"
                             "#..+++.+++.++...\n"
                             "#...............\n"
                             "#+.+.+.+.+.+.+.+\n"
                             "#...............\n"
                             "#...............\n"
                             "#..++........++.\n"
                             "#...............\n"
                             "#...............\n"
                             "#..++........++.\n"
                             "#...............\n"
                             "#...............\n"
                             "#..++........++.\n"
                             "#...............\n"
                             "#...............\n"
                             "#..++..####..++.\n"
                             "#......####.....\n"
                             "#......####.....\n"
                             "#..++..####..++.\n"
                             "#......####.....\n"
                             "#......####.....\n"
                             "#..++..####..++.\n"
                             "#......####.....\n"
                             "#......####.....\n"
                             "#..++..####..++.\n"
                             "#...............\n"
                             "................\n"));
}

TEST (LcdDrawings, LevelIsClamped)
{
    Screen full, over;
    lcd::levelColumn (full, 1.0f);
    lcd::levelColumn (over, 7.0f);
    EXPECT_EQ (full.pixels(), over.pixels());
    EXPECT_EQ (full.pixel (37, 11), 2);
    EXPECT_EQ (full.pixel (37, 10), 0);
}

TEST (LcdDrawings, OneFrameShowsOnlyTheHeader)
{
    Screen s;
    // Filling the screen with 1 first makes clearing visible: from x = 47 on, the area under the
    // header must turn to 0, while x = 46 keeps its 1.
    s.fill (0, 0, 128, 64, 1);
    lcd::drawWaveform (s, sampleOf ({ 0.5f }), {});
    for (int y = 9; y < 64; ++y)
        for (int x = 47; x < 128; ++x)
            ASSERT_EQ (s.pixel (x, y), 0) << x << "," << y;
    EXPECT_EQ (s.pixel (47, 0), 2);
    EXPECT_EQ (s.pixel (47, 9), 0) << "the waveform part is cleared";
    EXPECT_EQ (s.pixel (46, 9), 1) << "the left part stays";
}

TEST (LcdDrawings, SilentSampleLightsTheMiddleRow)
{
    Screen s (true);
    lcd::WaveView view;
    view.start = 0.25f;
    view.end = 0.75f;
    lcd::drawWaveform (s, sampleOf (std::vector<float> (770, 0.0f)), view);
    for (int v = 0; v < 77; ++v)
    {
        // A column belongs to the selected part if its centre does. Column 19 has 19.5 / 77 =
        // 0.253 and is lit at level 2; column 18 has 0.240 and falls outside, where every second
        // pixel gets level 1.
        const double middle = (v + 0.5) / 77.0;
        const int expected = middle >= 0.25 && middle <= 0.75 ? 2 : (31 + v) % 2 == 0 ? 1 : 0;
        EXPECT_EQ (s.pixel (50 + v, 31), expected) << v;
        EXPECT_EQ (s.pixel (50 + v, 30), 0) << v;
    }
}

TEST (LcdDrawings, WaveformColumnsFollowThePeak)
{
    Screen s;
    // With 77 frames for 77 columns, frame n lands at x = 50 + n: the peaks are at 60 and 70. The
    // first is negative, to show that the size of the peak counts, not its sign.
    std::vector<float> frames (77, 0.0f);
    frames[10] = -1.0f;
    frames[20] = 0.5f;
    // Start 1 and end 0 select the whole sample in reverse, which puts the E box at the left edge.
    // A full peak reaches 19 rows either side of row 31, and half of that rounds up to 10, giving
    // row 21 as the top.
    lcd::drawWaveform (s, sampleOf (frames), { 1.0f, 0.0f, false, -1.0f });
    EXPECT_EQ (grid (s, 58, 11, 3, 1), juce::String ("...\n"));
    EXPECT_EQ (s.pixel (60, 12), 2) << "full height: rows 12..50";
    EXPECT_EQ (s.pixel (60, 50), 2);
    EXPECT_EQ (s.pixel (60, 51), 0);
    EXPECT_EQ (s.pixel (70, 21), 2) << "half height: nearest(9.5) = 10 rows each side";
    EXPECT_EQ (s.pixel (70, 20), 0);
    EXPECT_EQ (s.pixel (50, 54), 2) << "the E box under the end marker";
    EXPECT_EQ (s.pixel (116, 55), 2) << "<REV: no glyph for <, then R";
}

TEST (LcdDrawings, MarkerLabelsAndReverse)
{
    struct Case
    {
        float start, end;
        bool s, e, rev;
    };
    // Markers sit on a scale of 76 pixels. Four pixels apart the E label is dropped so it does not
    // crowd the S, five apart both fit. An end before the start adds the <REV label.
    const Case cases[] = {
        { 0.0f, 1.0f, true, true, false },
        { 0.5f, 0.5f + 4.0f / 76.0f, true, false, false },
        { 0.5f, 0.5f + 5.0f / 76.0f, true, true, false },
        { 0.9f, 0.1f, true, true, true },
    };
    for (const auto& c : cases)
    {
        Screen s (true);
        lcd::drawWaveform (s, sampleOf (std::vector<float> (100, 0.3f)), { c.start, c.end, false, -1.0f });
        EXPECT_EQ (hasText (s, "S"), c.s) << c.start << " " << c.end;
        EXPECT_EQ (hasText (s, "E"), c.e) << c.start << " " << c.end;
        EXPECT_EQ (hasText (s, "<REV"), c.rev) << c.start << " " << c.end;
        EXPECT_EQ (textsOf (s).front(), "KICK 01 0.10S");
    }
}

TEST (LcdDrawings, LoopRulerAndPlayPosition)
{
    Screen s (true);
    lcd::drawWaveform (s, sampleOf (std::vector<float> (100, 0.3f)), { 0.0f, 1.0f, true, 0.5f });
    // The ruler has 17 marks, 76 / 16 = 4.75 pixels apart and rounded: k = 1 lands on 5, k = 2 on
    // 10, and k = 16 on 76, which is x = 126.
    for (int k = 0; k <= 16; ++k)
        EXPECT_EQ (s.pixel (50 + juce::jlimit (0, 76, (int) std::round (4.75 * k)), 63), 1) << k;
    EXPECT_EQ (s.pixel (50, 61), 2);
    EXPECT_EQ (s.pixel (126, 61), 2);
    // The play position is drawn last, so it lies over the waveform: 50 + 0.5 x 76 = 88.
    const auto& last = s.traces().back();
    EXPECT_EQ (last.kind, Screen::Kind::vLine);
    EXPECT_EQ (last.x, 88.0f);
    EXPECT_EQ (last.step, 2);
}

TEST (LcdDrawings, Abbreviations)
{
    struct Case
    {
        const char* in;
        int n;
        const char* out;
    };
    // Names that fit are just put in capitals without punctuation. A longer single word loses
    // vowels after its first letter and is then cut: COWBELL becomes CWBL. Several words give the
    // first word's initial, then letters of the rest: B + DRU, O + HIH.
    const Case cases[] = {
        { "BASS DRUM", 4, "BDRU" },   { "SNARE", 3, "SNR" },       { "kick", 8, "KICK" },
        { "  hi-hat!  ", 5, "HIHAT" }, { "OPEN HI HAT", 4, "OHIH" }, { "cowbell", 4, "CWBL" },
        { "", 3, "" },
    };
    for (const auto& c : cases)
        EXPECT_EQ (lcd::abbreviate (c.in, c.n), juce::String (c.out)) << c.in;
}

TEST (LcdDrawings, SampleHeaders)
{
    struct Case
    {
        const char* name;
        double seconds;
        const char* out;
    };
    const Case cases[] = {
        { "kick_01.wav", 0.5, "KICK 01 0.50S" },
        { "ABCDEFGHIKLMNOPQRSTU", 12.5, "ABCDEFGHIKLMNO 12.5S" },
        { "jazz.v2.aif", 1.0, "IASS.V2 1.00S" },
        { "long name here.wav", 9.999, "LONG NAME HER 10.00S" },
        { "pad   ", 2.0, "PAD 2.00S" },
    };
    for (const auto& c : cases)
        EXPECT_EQ (lcd::sampleHeader (c.name, c.seconds), juce::String (c.out)) << c.name;
}
