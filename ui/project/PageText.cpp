/*
 * Draws text in boxes by trying the cheapest way first: a single line, then a word-wrapped layout,
 * then one shortened line. fitsWhole runs the wrapped test alone and draws nothing, so a caller
 * can choose a font or box beforehand.
 */
#include "ui/project/PageText.h"

#include "ui/TextFit.h"

namespace tarvo::ui::project
{
namespace
{
juce::AttributedString attributed (const juce::String& text, const juce::Font& font, juce::Colour colour,
                                   juce::Justification justification)
{
    juce::AttributedString s;
    s.append (text, font, colour);
    s.setJustification (justification);
    s.setWordWrap (juce::AttributedString::byWord);
    return s;
}

juce::TextLayout laidOut (const juce::AttributedString& s, int width)
{
    juce::TextLayout layout;
    layout.createLayout (s, (float) width);
    return layout;
}

bool fits (const juce::TextLayout& layout, juce::Rectangle<int> box)
{
    if (layout.getHeight() > (float) box.getHeight())
        return false;
    // Height alone is not enough: a word wider than the box has no space to break at and can stick
    // out on the right.
    for (const auto& line : layout)
        if (line.getLineBoundsX().getEnd() > (float) box.getWidth())
            return false;
    return true;
}

// Laid out only when its words could fit: a layout costs more than the text's length.
bool fitsLaidOut (const juce::AttributedString& s, const juce::Font& font, juce::Rectangle<int> box)
{
    // A box 50 high with a font 16 high holds 3 lines; the floor of 1 guards the division against
    // a font height near 0.
    const int lines = (int) ((float) box.getHeight() / std::max (1.0f, font.getHeight()));
    return mayFitLines (s.getText(), font, (float) box.getWidth(), lines) && fits (laidOut (s, box.getWidth()), box);
}
} // namespace

void drawBoxedText (juce::Graphics& g, const juce::String& text, juce::Rectangle<int> box, const juce::Font& font,
                    juce::Colour colour, juce::Justification justification)
{
    if (text.isEmpty())
        return;
    const auto s = attributed (text, font, colour, justification);
    // Text that fits on one line needs no trial layout.
    const bool oneLine = font.getStringWidthFloat (text) <= (float) box.getWidth() && font.getHeight() <= (float) box.getHeight();
    if (oneLine || fitsLaidOut (s, font, box))
        return s.draw (g, box.toFloat());
    g.setColour (colour);
    g.setFont (font);
    g.drawText (lineToDraw (text, font, (float) box.getWidth()), box, justification, true);
}

bool fitsWhole (const juce::String& text, juce::Rectangle<int> box, const juce::Font& font)
{
    // Colour and justification do not change whether the text fits, so placeholders do here.
    return fitsLaidOut (attributed (text, font, {}, juce::Justification::topLeft), font, box);
}

juce::StringArray wrappedLines (const juce::String& text, const juce::Font& font, int width)
{
    return wrapAtSpaces (text, font, width);
}
} // namespace tarvo::ui::project
