#pragma once

#include <juce_graphics/juce_graphics.h>

#include <unordered_map>
#include <vector>

// Texts fitted to a width in time that follows their length: the glyph advances of
// a text are taken once, and lines, cuts and the visible start of a line are found
// by adding them, never by measuring ever shorter candidates. Message thread.
namespace tarvo::ui
{
// A text with the positions of its characters in one font.
class MeasuredText
{
public:
    MeasuredText (const juce::String& text, const juce::Font& font);

    int length() const noexcept { return (int) chars.size(); }
    juce::juce_wchar at (int i) const noexcept
    {
        ++reads;
        return chars[(size_t) i];
    }
    // How many times its characters were read: what fitting it has cost so far.
    long long charactersRead() const noexcept { return reads; }
    // The width of the characters from..to-1 drawn on their own, as the font measures them.
    float width (int from, int to) const;
    // Whether the characters from..to-1 fit `limit`.
    bool fits (int from, int to, float limit) const;
    // The end of the longest run from `from` up to `to` that fits `limit`, at least one
    // character while any is left.
    int fittingEnd (int from, int to, float limit) const;
    juce::String slice (int from, int to) const;

private:
    float alone (juce::juce_wchar c) const;

    juce::Font font;
    std::vector<juce::juce_wchar> chars;
    juce::Array<float> starts; // where each character starts, then where the last ends
    mutable std::unordered_map<juce::juce_wchar, float> aloneWidths; // at most one per character of the text
    mutable long long reads = 0;
};

// The text broken at spaces into lines, each no wider than `width` in that font where
// its words allow; a line's trailing spaces are dropped.
juce::StringArray wrapAtSpaces (const juce::String& text, const juce::Font& font, int width);
juce::StringArray wrapAtSpaces (const MeasuredText& text, float width);

// The same, with a word wider than the line cut where the line ends, so every line fits
// (at least one character a line).
juce::StringArray fitLines (const juce::String& text, const juce::Font& font, int width);
juce::StringArray fitLines (const MeasuredText& text, float width);

// Whether the text, wrapped at spaces, may take no more than `lines` lines of `width`:
// false as soon as one word is wider than the line or the words together need more
// lines. Only as much of its start is measured as that answer needs.
bool mayFitLines (const juce::String& text, const juce::Font& font, float width, int lines);

// The start of a one-line text that draws the same as the whole text in `width`, cut
// with an ellipsis where it is too long: the whole text when it is short. Only the
// start is measured, so a long text costs what shows.
juce::String lineToDraw (const juce::String& text, const juce::Font& font, float width);

// Graphics::drawText with an ellipsis, in the graphics' font, laying out only the start that shows.
void drawLine (juce::Graphics& g, const juce::String& text, juce::Rectangle<float> area, juce::Justification justification);
} // namespace tarvo::ui
