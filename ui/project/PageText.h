#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

namespace tarvo::ui::project
{
// The project window's texts: each drawn whole in its box, wrapped at spaces onto
// as many lines as the box holds. A text that does not fit even so (a name from
// outside in a narrow cell) is drawn on one line ending with an ellipsis.
// Message thread.
void drawBoxedText (juce::Graphics& g, const juce::String& text, juce::Rectangle<int> box, const juce::Font& font,
                    juce::Colour colour, juce::Justification justification);

// Whether the text fits the box whole, wrapped as drawBoxedText wraps it.
bool fitsWhole (const juce::String& text, juce::Rectangle<int> box, const juce::Font& font);

// The text cut at spaces into lines, each no wider than `width` in that font where
// its words allow.
juce::StringArray wrappedLines (const juce::String& text, const juce::Font& font, int width);
} // namespace tarvo::ui::project
