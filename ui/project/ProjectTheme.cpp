/*
 * Picks the window's colours for the dark or light theme and draws its boxes and section headers
 * with them. The drawing functions take the Theme as an argument and keep nothing, so a change of
 * theme shows only once they draw again.
 */
#include "ui/project/ProjectTheme.h"

#include "ui/bar/TarvoLook.h"
#include "ui/project/PageText.h"

namespace tarvo::ui::project
{
const juce::Colour Theme::kGlass { 0xfff3f3ef };
const juce::Colour Theme::kBright { 0xff1b1d1c };
const juce::Colour Theme::kDim { 0xff6c706c };

Theme Theme::of (bool dark)
{
    // The two themes swap one pair of colours: dark puts kGlass ink on kBright, light the reverse.
    return { dark, dark ? kBright : kGlass, dark ? kGlass : kBright, kDim };
}

juce::Font projectFont (float size, bool bold) { return TarvoLook::menuFont (size, bold); }

void drawOutlinedBox (juce::Graphics& g, const Theme& t, juce::Rectangle<int> box, const juce::String& label, float size)
{
    g.setColour (t.ink);
    g.drawRect (box, 2);
    drawBoxedText (g, label, box, projectFont (size, true), t.ink, juce::Justification::centred);
}

void drawInvertedBox (juce::Graphics& g, const Theme& t, juce::Rectangle<int> box, const juce::String& label, float size)
{
    g.setColour (t.ink);
    g.fillRect (box);
    drawBoxedText (g, label, box.reduced (6, 0), projectFont (size, true), t.background, juce::Justification::centred);
}

void drawSectionHeader (juce::Graphics& g, const Theme& t, juce::Rectangle<int> box, const juce::String& text,
                        int textWidth)
{
    const auto line = box.withHeight (22);
    drawBoxedText (g, text, textWidth < 0 ? line : line.withWidth (std::min (textWidth, line.getWidth())),
                   projectFont (16.0f, true), t.ink, juce::Justification::centredLeft);
    g.setColour (t.ink);
    // Placed from the top of the box whatever its height, so a header needs 27 pixels to hold its
    // rule.
    g.fillRect (box.getX(), box.getY() + 25, box.getWidth(), 2);
}
} // namespace tarvo::ui::project
