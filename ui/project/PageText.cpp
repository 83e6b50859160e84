#include "ui/project/PageText.h"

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
    for (const auto& line : layout)
        if (line.getLineBoundsX().getEnd() > (float) box.getWidth())
            return false;
    return true;
}
} // namespace

void drawBoxedText (juce::Graphics& g, const juce::String& text, juce::Rectangle<int> box, const juce::Font& font,
                    juce::Colour colour, juce::Justification justification)
{
    if (text.isEmpty())
        return;
    const auto s = attributed (text, font, colour, justification);
    const bool oneLine = font.getStringWidthFloat (text) <= (float) box.getWidth() && font.getHeight() <= (float) box.getHeight();
    if (oneLine || fits (laidOut (s, box.getWidth()), box))
        return s.draw (g, box.toFloat());
    g.setColour (colour);
    g.setFont (font);
    g.drawText (text, box, justification, true);
}

bool fitsWhole (const juce::String& text, juce::Rectangle<int> box, const juce::Font& font)
{
    return fits (laidOut (attributed (text, font, {}, juce::Justification::topLeft), box.getWidth()), box);
}

juce::StringArray wrappedLines (const juce::String& text, const juce::Font& font, int width)
{
    juce::StringArray lines;
    juce::String line;
    for (const auto& word : juce::StringArray::fromTokens (text, " ", {}))
    {
        const auto longer = line.isEmpty() ? word : line + " " + word;
        if (line.isNotEmpty() && font.getStringWidthFloat (longer.trimEnd()) > (float) width)
        {
            lines.add (line.trimEnd());
            line = word;
        }
        else
            line = longer;
    }
    lines.add (line.trimEnd());
    return lines;
}
} // namespace tarvo::ui::project
