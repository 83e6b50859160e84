// The LCD in vector mode records traces instead of pixels, and the renderer
// draws them through a cache that only re-renders when something changed.
#include "editing/KeyNames.h"
#include "ui/editor/LcdDrawings.h"
#include "ui/editor/LcdRenderer.h"

#include <gtest/gtest.h>

using namespace tarvo;
using lcd::Screen;
using Kind = Screen::Kind;

TEST (LcdVector, PrimitivesRecordTracesAndNoPixel)
{
    Screen s (true);
    s.fill (1, 2, 0, 4, 2);
    s.frame (3, 4, 5, 6, 1);
    s.hLine (0, 8, 0, 2, 2);
    s.vLine (9, 1, 7, 1);
    s.ring (20, 30, 2);
    s.needle (20, 30, 1.5f, 1);
    for (auto p : s.pixels())
        ASSERT_EQ (p, 0);
    s.glyph (0, 0, 'A', 2);
    EXPECT_EQ (s.pixel (0, 0), 2) << "a glyph has no vector form: it goes to the raster";
    ASSERT_EQ (s.traces().size(), 6u);
    const auto& t = s.traces();
    EXPECT_EQ (t[0].kind, Kind::fill);
    EXPECT_EQ (t[0].w, 0.0f) << "an empty shape is still recorded";
    EXPECT_EQ (t[2].kind, Kind::hLine);
    EXPECT_EQ (t[2].step, 2);
    EXPECT_EQ (t[3].kind, Kind::vLine);
    EXPECT_EQ (t[3].h, 7.0f);
    EXPECT_EQ (t[3].w, 1.0f);
    EXPECT_EQ (t[5].kind, Kind::needle);
    EXPECT_EQ (t[5].w, 1.5f);
}

TEST (LcdVector, TextsAreUpperCaseWithTheirWidths)
{
    Screen s (true);
    EXPECT_EQ (s.text (4, 5, "abc", 2), 8);       // 3 x 0.6 x 3.3 / 0.73
    EXPECT_EQ (s.text (4, 5, "abc", 2, 2), 18);   // 3 x 0.6 x 7.4 / 0.73
    EXPECT_EQ (s.text (4, 5, "", 2), 0);
    EXPECT_EQ (s.text (4, 5, "jz", 1, 1, 1.5f), 5);
    ASSERT_EQ (s.traces().size(), 3u) << "an empty text records nothing";
    EXPECT_EQ (s.traces()[0].text, "ABC");
    EXPECT_EQ (s.traces()[0].h, 0.0f);
    EXPECT_EQ (s.traces()[1].scale, 2);
    EXPECT_EQ (s.traces()[2].text, "JZ") << "every character goes to the font";
    EXPECT_EQ (s.traces()[2].h, 1.5f);
}

TEST (LcdVector, TextsInZonesTakeTheirAnchor)
{
    Screen s (true);
    s.textIn (0, 3, "l", 1, 10, 20, Screen::Anchor::left);
    s.textIn (0, 3, "c", 1, 10, 21, Screen::Anchor::centre);
    s.textIn (0, 3, "r", 1, 10, 20, Screen::Anchor::right);
    s.textIn (0, 3, "", 1, 10, 20, Screen::Anchor::right);
    s.inverse (40, 10, 20, 9, "ab", false);
    ASSERT_EQ (s.traces().size(), 5u);
    EXPECT_EQ (s.traces()[0].x, 10.0f);
    EXPECT_EQ (s.traces()[1].x, 20.5f);
    EXPECT_EQ (s.traces()[2].x, 30.0f);
    EXPECT_EQ (s.traces()[2].w, 20.0f);
    EXPECT_EQ (s.traces()[3].kind, Kind::fill);
    EXPECT_EQ (s.traces()[4].x, 42.0f) << "left-aligned inverse text zone starts 2 in";
    EXPECT_EQ (s.traces()[4].w, 18.0f);
    EXPECT_EQ (s.traces()[4].y, 12.0f);
    EXPECT_EQ (s.traces()[4].ink, 0);
}

namespace
{
struct Canvas
{
    juce::Image image { juce::Image::ARGB, 256, 128, true };
    juce::Graphics g { image };
};

const juce::Colour kBright (0xff1b1d1c), kDim (0xff6c706c), kGlow (0x181b1d1c), kGlass (0xfff3f3ef);
} // namespace

TEST (LcdRenderer, SameContentRendersOnce)
{
    ui::LcdRenderer renderer;
    Canvas canvas;
    const juce::Rectangle<float> zone (0, 0, 256, 128);
    const auto draw = [] {
        Screen s (true);
        s.text (2, 2, "tempo 120", 2);
        s.ring (60, 30, 2);
        lcd::levelColumn (s, 0.3f);
        return s;
    };
    renderer.paint (canvas.g, draw(), zone, kBright, kDim, kGlow, kGlass);
    renderer.paint (canvas.g, draw(), zone, kBright, kDim, kGlow, kGlass);
    EXPECT_EQ (renderer.renderCount(), 1);

    auto changed = draw();
    changed.setPixel (100, 40, 1);
    renderer.paint (canvas.g, changed, zone, kBright, kDim, kGlow, kGlass);
    EXPECT_EQ (renderer.renderCount(), 2) << "a pixel changed";
    renderer.paint (canvas.g, changed, zone, kDim, kDim, kGlow, kGlass);
    EXPECT_EQ (renderer.renderCount(), 3) << "a colour changed";
    renderer.paint (canvas.g, changed, zone.withWidth (200), kDim, kDim, kGlow, kGlass);
    EXPECT_EQ (renderer.renderCount(), 4) << "the size changed";
}

TEST (LcdRenderer, RasterAndTracesReachTheImage)
{
    ui::LcdRenderer renderer;
    Canvas canvas;
    Screen s (true);
    s.setPixel (10, 10, 2);
    s.fill (64, 32, 4, 4, 1);
    renderer.paint (canvas.g, s, { 0, 0, 256, 128 }, kBright, kDim, kGlow, kGlass);
    EXPECT_EQ (canvas.image.getPixelAt (21, 21).getARGB(), kBright.getARGB()) << "raster pixel (10, 10), two units wide";
    EXPECT_EQ (canvas.image.getPixelAt (130, 66).getARGB(), kDim.getARGB()) << "vector fill";
    EXPECT_EQ (canvas.image.getPixelAt (200, 5).getAlpha(), 0);
}

TEST (LcdRenderer, WideTextShrinksIntoItsZoneOnly)
{
    ui::LcdRenderer renderer;
    const auto inkColumns = [&] (Screen& s) {
        Canvas canvas;
        renderer.paint (canvas.g, s, { 0, 0, 256, 128 }, kBright, kDim, kGlow, kGlass);
        int right = -1;
        for (int x = 0; x < 256; ++x)
            for (int y = 0; y < 128; ++y)
                if (canvas.image.getPixelAt (x, y).getAlpha() > 0)
                    right = x;
        return right;
    };
    Screen zoned (true), loose (true);
    zoned.textIn (0, 10, "WWWWWWWWWWWWWWWWWWWW", 2, 0, 30, Screen::Anchor::left);
    loose.text (0, 10, "WWWWWWWWWWWWWWWWWWWW", 2);
    EXPECT_LE (inkColumns (zoned), 2 * 29 + 1);
    EXPECT_GT (inkColumns (loose), 2 * 60);
}

TEST (LcdRenderer, FontHasTheSingleAngleQuote)
{
    ui::LcdRenderer renderer;
    const auto f = renderer.font (20.0f);
    EXPECT_TRUE (f.getTypefacePtr()->getName().containsIgnoreCase ("JetBrains"));
    juce::Array<int> glyphs;
    juce::Array<float> offsets;
    f.getTypefacePtr()->getGlyphPositions (juce::String::charToString ((juce::juce_wchar) 0x203A), glyphs, offsets);
    ASSERT_EQ (glyphs.size(), 1);
    EXPECT_GT (glyphs[0], 0) << "U+203A maps to a real glyph, not the missing-glyph box";
}

// Keys are named by the characters they type (editing/ComputerKeys' keyName) only where the
// LCD font draws them: every such name of the alphabets it names that way has a real glyph.
TEST (LcdRenderer, FontDrawsEveryKeyNamedByItsCharacter)
{
    ui::LcdRenderer renderer;
    const auto typeface = renderer.font (20.0f).getTypefacePtr();
    juce::String missing;
    for (int code = 0xa1; code < 0x2000; ++code)
    {
        const auto name = tarvo::keyName (code);
        if (name.startsWithChar ('#'))
            continue;
        juce::Array<int> glyphs;
        juce::Array<float> offsets;
        typeface->getGlyphPositions (name, glyphs, offsets);
        if (glyphs.size() != 1 || glyphs[0] <= 0)
            missing << juce::String::toHexString (code) << " ";
    }
    EXPECT_TRUE (missing.isEmpty()) << "named by a character the LCD font lacks: " << missing;
}
