// The LCD's typeface read from the font's bytes without the framework's font list:
// the same outlines, advances and metrics as the framework's typeface of those bytes.
#include "ui/editor/MemoryTypeface.h"

#include <gtest/gtest.h>

namespace
{
// The font the build embeds.
const juce::File kFontFile ("/usr/share/fonts/truetype/jetbrains-mono/JetBrainsMono-Bold.ttf");

juce::Path outlineOf (juce::Typeface& typeface, const juce::String& text)
{
    juce::Array<int> glyphs;
    juce::Array<float> offsets;
    typeface.getGlyphPositions (text, glyphs, offsets);
    juce::Path all;
    for (int i = 0; i < glyphs.size(); ++i)
    {
        juce::Path glyph;
        typeface.getOutlineForGlyph (glyphs[i], glyph);
        all.addPath (glyph, juce::AffineTransform::translation (offsets[i], 0.0f));
    }
    return all;
}
} // namespace

TEST (MemoryTypeface, DrawsAsTheFrameworksTypefaceOfTheSameBytes)
{
    juce::MemoryBlock bytes;
    ASSERT_TRUE (kFontFile.loadFileAsData (bytes));
    const auto ours = tarvo::ui::MemoryTypeface::create (bytes.getData(), bytes.getSize());
    const auto framework = juce::Typeface::createSystemTypefaceFor (bytes.getData(), bytes.getSize());
    ASSERT_NE (ours, nullptr);
    ASSERT_NE (framework, nullptr);
    EXPECT_EQ (ours->getName(), framework->getName());
    EXPECT_EQ (ours->getStyle(), framework->getStyle());
    EXPECT_EQ (ours->getAscent(), framework->getAscent());
    EXPECT_EQ (ours->getDescent(), framework->getDescent());
    EXPECT_EQ (ours->getHeightToPointsFactor(), framework->getHeightToPointsFactor());
    // Letters, digits, signs, accents, the LCD's arrows and blocks, a character the
    // font lacks (its missing-glyph box) and a noncharacter.
    const juce::String texts[] { "TARVO 120.00 BPM", "kick_01.wav", "{[(<>)]}|/\\-+*=#@&%$", "ÉÀÜçñø",
                                 juce::String::charToString (0x2190) + juce::String::charToString (0x25b6)
                                     + juce::String::charToString (0x2588),
                                 juce::String::charToString (0x4e00), juce::String::charToString (0xffff) };
    for (const auto& text : texts)
    {
        EXPECT_EQ (ours->getStringWidth (text), framework->getStringWidth (text)) << text;
        EXPECT_TRUE (outlineOf (*ours, text) == outlineOf (*framework, text)) << text;
    }
    EXPECT_FALSE (outlineOf (*ours, juce::String::charToString (0x4e00)).isEmpty()) << "the missing-glyph box";
}

TEST (MemoryTypeface, BytesThatAreNoFontGiveNoTypeface)
{
    const char notAFont[] = "OTTO but not a font at all";
    EXPECT_EQ (tarvo::ui::MemoryTypeface::create (notAFont, sizeof (notAFont)), nullptr);
    EXPECT_EQ (tarvo::ui::MemoryTypeface::create (notAFont, 0), nullptr);
}
