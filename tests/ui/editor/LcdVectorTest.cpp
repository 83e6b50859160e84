// The LCD in vector mode records traces instead of pixels, and the renderer
// draws them through a cache that only re-renders when something changed.
#include "editing/ComputerKeys.h"
#include "editing/KeyNames.h"
#include "ui/editor/LcdDrawings.h"
#include "ui/editor/LcdRenderer.h"

#include <gtest/gtest.h>

using namespace tarvo;
using lcd::Screen;
using Kind = Screen::Kind;

TEST (LcdVector, PrimitivesRecordTracesAndNoPixel)
{
    // The constructor's true switches the screen to vector mode, in which each shape below becomes
    // one trace, in the order of the calls.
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
    // Six shapes give six traces; the glyph drawn after them adds a pixel but no trace.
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
    // A needle has no width, so this field carries its angle.
    EXPECT_EQ (t[5].w, 1.5f);
}

TEST (LcdVector, TextsAreUpperCaseWithTheirWidths)
{
    Screen s (true);
    // The width is a whole number although the font's is not: 8.14 becomes 8 here, and 18.25
    // becomes 18 at scale 2.
    EXPECT_EQ (s.text (4, 5, "abc", 2), 8);       // 3 x 0.6 x 3.3 / 0.73
    EXPECT_EQ (s.text (4, 5, "abc", 2, 2), 18);   // 3 x 0.6 x 7.4 / 0.73
    EXPECT_EQ (s.text (4, 5, "", 2), 0);
    // The last argument is a height for the trace only. The width stays that of the normal size, 2
    // x 0.6 x 3.3 / 0.73 = 5.4, rounded to 5; without the argument the trace holds 0.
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
    // The position comes from the zone and the anchor, not from the leading 0: the left edge is
    // 10, the middle of a zone 21 wide is 10 + 10.5 = 20.5, and the right edge is 10 + 20 = 30.
    s.textIn (0, 3, "l", 1, 10, 20, Screen::Anchor::left);
    s.textIn (0, 3, "c", 1, 10, 21, Screen::Anchor::centre);
    s.textIn (0, 3, "r", 1, 10, 20, Screen::Anchor::right);
    s.textIn (0, 3, "", 1, 10, 20, Screen::Anchor::right);
    s.inverse (40, 10, 20, 9, "ab", false);
    // Three texts, nothing for the empty one, then two traces for the inverse box: its fill first
    // and the text after it, so that the text lies on top.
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
// A transparent image at two pixels per LCD unit, with the graphics context that draws into it.
// The image has to be declared first, because members are built in that order and g needs it.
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
    // A new screen is built on every call, so the cache can only recognise it by its content, not
    // by its address.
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

    // From here one thing changes at a time, and each paint keeps the earlier changes. Every count
    // can then rise by one for a single reason.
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
    // Pixel (10, 10) covers image pixels 20 to 21 both ways, so this is its far corner. The fill
    // at (64, 32) starts at (128, 64), which puts the next point inside it.
    EXPECT_EQ (canvas.image.getPixelAt (21, 21).getARGB(), kBright.getARGB()) << "raster pixel (10, 10), two units wide";
    EXPECT_EQ (canvas.image.getPixelAt (130, 66).getARGB(), kDim.getARGB()) << "vector fill";
    // Where nothing was drawn the image stays transparent, so the caller has to paint its own
    // background.
    EXPECT_EQ (canvas.image.getPixelAt (200, 5).getAlpha(), 0);
}

TEST (LcdRenderer, WideTextShrinksIntoItsZoneOnly)
{
    ui::LcdRenderer renderer;
    // Gives the rightmost image column with any ink, or -1 for an empty image, and not a number of
    // columns. Each call has its own canvas, so ink from one text cannot count for the other.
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
    // The zone is 30 units wide, so its last image column is 2 x 29 + 1 = 59. Unshrunk, twenty
    // characters at scale 2 need about 122 units, and without a zone they must run well past it.
    EXPECT_LE (inkColumns (zoned), 2 * 29 + 1);
    EXPECT_GT (inkColumns (loose), 2 * 60);
}

namespace
{
// The outline the LCD font draws for c. The framework's typeface gives every character a
// glyph number; one the font lacks draws as the missing-glyph box, that of U+FFFF.
juce::Path lcdOutline (const ui::LcdRenderer& renderer, juce::juce_wchar c)
{
    // Both characters of a comparison are laid out at the same size and origin, so equal outlines
    // mean the same glyph.
    juce::GlyphArrangement glyphs;
    glyphs.addLineOfText (renderer.font (20.0f), juce::String::charToString (c), 0.0f, 0.0f);
    juce::Path outline;
    glyphs.createPath (outline);
    return outline;
}

// An empty outline counts as not drawn, so a space or another invisible character fails here too.
bool lcdDraws (const ui::LcdRenderer& renderer, juce::juce_wchar c)
{
    const auto outline = lcdOutline (renderer, c);
    return ! outline.isEmpty() && outline != lcdOutline (renderer, 0xffff);
}
} // namespace

TEST (LcdRenderer, FontHasTheSingleAngleQuote)
{
    ui::LcdRenderer renderer;
    EXPECT_TRUE (renderer.font (20.0f).getTypefacePtr()->getName().containsIgnoreCase ("JetBrains"));
    EXPECT_TRUE (lcdDraws (renderer, 0x203A)) << "U+203A has an outline of its own, not the missing-glyph box";
}

// Keys are named by the characters they type (editing/KeyNames' keyName) only where the
// LCD font draws them: every such name has an outline of its own, not the missing-glyph box.
TEST (LcdRenderer, FontDrawsEveryKeyNamedByItsCharacter)
{
    ui::LcdRenderer renderer;
    // Failures are collected and reported together, so one run lists every code that the font
    // lacks.
    juce::String missing;
    for (int code = 0xa1; code < 0x2000; ++code)
    {
        const auto name = tarvo::keyName (code);
        // A name that starts with '#' is the key's code in hex, which is the proper result for a
        // character the font cannot draw.
        if (name.startsWithChar ('#'))
            continue;
        // The length is checked first, as only a name of one character can be judged by its first
        // outline.
        if (name.length() != 1 || ! lcdDraws (renderer, name[0]))
            missing << juce::String::toHexString (code) << " ";
    }
    EXPECT_TRUE (missing.isEmpty()) << "named by a character the LCD font lacks: " << missing;
}

// Keys that layouts type without modifiers, against the LCD font's outlines: a key is named
// by its character where the font draws it, else by its code.
TEST (LcdRenderer, KeysOfLayoutsAreNamedByCharacterOnlyWhereTheFontDrawsThem)
{
    // The two expectations go together: where drawn is false the name is '#' and the code in hex,
    // so 0x497 gives "#497"; where it is true the name is the character.
    struct Case
    {
        const char* layout;
        int code;
        bool drawn;
        const char* name;
    };
    // Letters are named by their capital, so 0x3c3 gives "Σ", while "ß" stays as it is.
    const Case kCases[] = {
        { "Tatar", 0x497 /* җ */, false, "#497" },    { "Tatar", 0x4af /* ү */, true, "Ү" },
        { "Tatar", 0x4a3 /* ң */, true, "Ң" },        { "Tatar", 0x4bb /* һ */, true, "Һ" },
        { "Tatar", 0x4e9 /* ө */, true, "Ө" },        { "Bashkir", 0x499 /* ҙ */, false, "#499" },
        { "Bashkir", 0x4a1 /* ҡ */, false, "#4A1" },  { "Bashkir", 0x4ab /* ҫ */, false, "#4AB" },
        { "Bashkir", 0x493 /* ғ */, true, "Ғ" },      { "Bashkir", 0x4d9 /* ә */, true, "Ә" },
        { "Ossetian", 0x4d5 /* ӕ */, false, "#4D5" }, { "French", 0xe9 /* é */, true, "É" },
        { "German", 0xdf /* ß */, true, "ß" },        { "German", 0xfc /* ü */, true, "Ü" },
        { "Russian", 0x439 /* й */, true, "Й" },      { "Greek", 0x3c3 /* σ */, true, "Σ" },
    };
    ui::LcdRenderer renderer;
    for (const auto& c : kCases)
    {
        const auto name = juce::String::fromUTF8 (c.name);
        // The outline is looked up for the key's identity and not for the raw code, since the code
        // is that of the small letter and the name shows the capital.
        const auto shown = (juce::juce_wchar) tarvo::keyIdentity (c.code);
        EXPECT_EQ (lcdDraws (renderer, shown), c.drawn) << c.layout << " " << juce::String::toHexString (c.code);
        EXPECT_EQ (tarvo::keyName (c.code), name) << c.layout << " " << juce::String::toHexString (c.code);
    }
}
