#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

namespace tarvo::ui::project
{
// The project window's two themes: dark (light ink on a dark ground) and
// light. Not stored: every window starts dark.
struct Theme
{
    static const juce::Colour kGlass;  // light
    static const juce::Colour kBright; // dark
    static const juce::Colour kDim;    // dimmed ink in both themes

    bool dark = true;
    juce::Colour background, ink, dim;

    static Theme of (bool dark);
};

// The window's only typeface: the default monospaced font at a height.
juce::Font projectFont (float size, bool bold);

// A box with a 2-pixel ink outline and its label centred in ink.
void drawOutlinedBox (juce::Graphics&, const Theme&, juce::Rectangle<int> box, const juce::String& label, float size);
// A box filled with ink, its label in the background colour, centred within 6 pixels of the sides.
void drawInvertedBox (juce::Graphics&, const Theme&, juce::Rectangle<int> box, const juce::String& label, float size);
// A section header: its text in ink on the top 22 pixels of the box, left-aligned, a 2-pixel rule 25 below the top.
// The text keeps to the left textWidth pixels when textWidth >= 0 (buttons share the header).
void drawSectionHeader (juce::Graphics&, const Theme&, juce::Rectangle<int> box, const juce::String& text,
                        int textWidth = -1);
} // namespace tarvo::ui::project
