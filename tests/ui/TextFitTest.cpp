// Texts fitted to a width, however long their words: every character shows once,
// in order, no line is wider than its box, and the fitting measures each character
// a bounded number of times.
#include "ui/TextFit.h"
#include "ui/project/PageText.h"
#include "ui/project/ProjectTheme.h"
#include "ui/project/TextPages.h"

#include <gtest/gtest.h>

namespace
{
// A monospaced typeface that counts the characters it is asked to measure. Past its
// budget it measures everything as nothing, so that a fitting that measures too much
// ends soon (and the test fails on the count).
class CountingTypeface : public juce::Typeface
{
public:
    static constexpr float kAdvance = 0.6f;

    explicit CountingTypeface (long long budgetChars) : juce::Typeface ("Counting", "Regular"), budget (budgetChars) {}

    float getAscent() const override { return 0.8f; }
    float getDescent() const override { return 0.2f; }
    float getHeightToPointsFactor() const override { return 1.0f; }
    float getStringWidth (const juce::String& text) override
    {
        const int n = text.length();
        return count (n) ? kAdvance * (float) n : 0.0f;
    }
    void getGlyphPositions (const juce::String& text, juce::Array<int>& glyphs, juce::Array<float>& xOffsets) override
    {
        const bool within = count (text.length());
        xOffsets.add (0.0f);
        for (auto p = text.getCharPointer(); ! p.isEmpty();)
        {
            glyphs.add ((int) p.getAndAdvance());
            xOffsets.add (within ? kAdvance * (float) glyphs.size() : 0.0f);
        }
    }
    bool getOutlineForGlyph (int, juce::Path&) override { return false; }

    long long measured = 0;

private:
    bool count (int chars)
    {
        measured += chars;
        return measured <= budget;
    }
    long long budget;
};

juce::String word (int letters)
{
    return juce::String::repeatedString ("abcdefghijklmnopqrstuvwxyz", letters / 26 + 1).substring (0, letters);
}

juce::String pathWithoutSpace()
{
    juce::String s;
    while (s.getNumBytesAsUTF8() < 4096 - 12)
        s << "/folder_" << juce::String (s.length() % 10);
    return s.substring (0, 4096);
}

struct Text
{
    const char* name;
    juce::String text;
};

const Text kTexts[] = {
    { "one word of 1,000 letters", word (1000) },
    { "one word of 8,000 letters", word (8000) },
    { "one word of 65,535 letters", word (65535) },
    { "a 4,096-byte path", pathWithoutSpace() },
    { "letters beyond ASCII",
      juce::String (juce::CharPointer_UTF8 ("CANNOT WRITE \xc3\xa9t\xc3\xa9_\xe6\x97\xa5\xe6\x9c\xac_")) + word (300)
          + juce::String (juce::CharPointer_UTF8 (" \xc3\xbc\xc3\xb1\xc3\xaf \xe2\x80\xa6 END")) },
    { "an ordinary message", "LOADED KIT ONLY: Sampled kit  -- THE REST IS UNTOUCHED  -- MISSING FILE lost.wav "
                             "(TRACK 3 PLAYS ITS FALLBACK)" },
};

juce::String withoutSpaces (const juce::String& s) { return s.removeCharacters (" "); }

juce::String joined (const tarvo::ui::project::TextPages& pages)
{
    juce::String all;
    for (int i = 0; i < pages.count(); ++i)
        all << pages.page (i).joinIntoString ("");
    return all;
}

constexpr int kBoxWidth = 300, kLineHeight = 15;
const juce::Rectangle<int> kBox { 0, 0, kBoxWidth, 2 * kLineHeight };

// At most this many characters measured a character of the text, and a few more for a short one.
constexpr long long kMeasuresPerChar = 8, kMeasuresAtLeast = 2000;
long long budgetFor (const juce::String& text) { return kMeasuresPerChar * text.length() + kMeasuresAtLeast; }
} // namespace

TEST (TextFit, TheStatusPagesMeasureEachCharacterABoundedNumberOfTimes)
{
    for (const auto& t : kTexts)
    {
        SCOPED_TRACE (t.name);
        const auto budget = budgetFor (t.text);
        juce::ReferenceCountedObjectPtr<CountingTypeface> face (new CountingTypeface (budget));
        const auto font = juce::Font (juce::Typeface::Ptr (face.get())).withHeight (10.0f);
        const tarvo::ui::project::TextPages pages (t.text, kBox, font, kLineHeight);
        EXPECT_LE (face->measured, budget) << "measured in proportion to the text's length";
        EXPECT_EQ (withoutSpaces (joined (pages)), withoutSpaces (t.text));
    }
}

TEST (TextFit, ALongTextIsPagedWholeInOrderAndEveryLineFitsItsBox)
{
    const auto font = tarvo::ui::project::projectFont (14.0f, true);
    for (const auto& t : kTexts)
    {
        SCOPED_TRACE (t.name);
        const tarvo::ui::project::TextPages pages (t.text, kBox, font, kLineHeight);
        ASSERT_GT (pages.count(), 0);
        EXPECT_EQ (withoutSpaces (joined (pages)), withoutSpaces (t.text)) << "every character once, in order";
        for (int i = 0; i < pages.count(); ++i)
            for (const auto& line : pages.page (i))
            {
                ASSERT_TRUE (line.isNotEmpty());
                ASSERT_LE (font.getStringWidthFloat (line), (float) kBoxWidth) << line;
            }
        EXPECT_FALSE (tarvo::ui::project::fitsWhole (t.text, kBox, font));
    }
}

// A word wider than the line is cut where the line ends: each piece but the last fills it.
TEST (TextFit, AWordLongerThanTheLineIsCutWhereTheLineEnds)
{
    const auto font = tarvo::ui::project::projectFont (14.0f, true);
    const auto lines = tarvo::ui::fitLines ("SAID: " + word (200) + " DONE", font, kBoxWidth);
    ASSERT_GE (lines.size(), 3);
    EXPECT_EQ (lines[0], "SAID:");
    for (int i = 1; i < lines.size() - 2; ++i)
        EXPECT_GT (font.getStringWidthFloat (lines[i] + "x"), (float) kBoxWidth) << "line " << i << " is full";
    EXPECT_EQ (lines[lines.size() - 1], "DONE");
    EXPECT_EQ (lines.joinIntoString (""), "SAID:" + word (200) + "DONE");
}

// Drawn on one line: what shows of a long text is what shows of its start.
TEST (TextFit, ALongLineDrawsAsItsStartDoes)
{
    const auto font = tarvo::ui::project::projectFont (16.0f, true);
    for (const auto& t : kTexts)
        for (const float width : { 40.0f, 300.0f, 2000.0f })
        {
            SCOPED_TRACE (juce::String (t.name) + " in " + juce::String (width));
            const auto start = tarvo::ui::lineToDraw (t.text, font, width);
            EXPECT_TRUE (t.text.startsWith (start));
            EXPECT_LT (start.length(), 2 * (int) width) << "only about what shows is measured";
            juce::GlyphArrangement whole, part;
            whole.addCurtailedLineOfText (font, t.text, 0, 0, width, true);
            part.addCurtailedLineOfText (font, start, 0, 0, width, true);
            ASSERT_EQ (part.getNumGlyphs(), whole.getNumGlyphs());
            for (int i = 0; i < whole.getNumGlyphs(); ++i)
            {
                EXPECT_EQ (part.getGlyph (i).getCharacter(), whole.getGlyph (i).getCharacter());
                EXPECT_FLOAT_EQ (part.getGlyph (i).getLeft(), whole.getGlyph (i).getLeft());
            }
        }
}

namespace
{
// A run of one shape as long as the text around it; letters are the reference.
struct Shape
{
    const char* name;
    const char* unit;
};

const Shape kShapes[] = {
    { "letters", "ab" },
    { "spaces", " " },
    { "tabs", "\t" },
    { "a space and a tab in turn", " \t" },
    { "CR LF", "\r\n" },
    { "CR LF and a space in turn", "\r\n " },
};

constexpr int kRunLengths[] = { 10000, 40000 };

using Fit = juce::StringArray (*) (const tarvo::ui::MeasuredText&, float);
struct Fitting
{
    const char* name;
    Fit fit;
};
const Fitting kFittings[] = {
    { "fitLines", &tarvo::ui::fitLines },
    { "wrapAtSpaces", &tarvo::ui::wrapAtSpaces },
};
} // namespace

// A word that almost fills the line, a run of one shape, then a last word.
TEST (TextFit, ARunOfWhiteSpaceCostsWhatAsManyLettersCost)
{
    const auto lead = word ((int) ((float) kBoxWidth / (CountingTypeface::kAdvance * 10.0f)) - 1);
    for (const auto& shape : kShapes)
        for (const int length : kRunLengths)
            for (const auto& fitting : kFittings)
            {
                SCOPED_TRACE (juce::String (fitting.name) + " on " + shape.name + " x " + juce::String (length));
                const auto run = juce::String::repeatedString (shape.unit, length).substring (0, length);
                const auto text = lead + run + "DONE";
                const auto budget = budgetFor (text);
                juce::ReferenceCountedObjectPtr<CountingTypeface> face (new CountingTypeface (budget));
                const tarvo::ui::MeasuredText measured (text, juce::Font (juce::Typeface::Ptr (face.get())).withHeight (10.0f));
                const auto lines = fitting.fit (measured, (float) kBoxWidth);
                EXPECT_LE (face->measured + measured.charactersRead(), budget) << "characters read and measured";
                ASSERT_FALSE (lines.isEmpty());
                EXPECT_TRUE (lines[0].startsWith (lead));
                EXPECT_TRUE (lines.joinIntoString ("").endsWith ("DONE"));
            }
}
