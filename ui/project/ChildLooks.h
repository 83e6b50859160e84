#pragma once

#include "ui/project/ProjectTheme.h"

namespace tarvo::ui::project
{
// The project window's lists and text fields: set up once, recoloured with the theme.

// Rows 22 high, a 1-pixel outline, a vertical scroll bar when needed (no
// horizontal one, no scrolling without a bar), never the keyboard focus.
void setUpList (juce::ListBox& list);
void colourList (juce::ListBox& list, const Theme& theme);

// Single line, Return starts no new line, bold 16, text left and vertically centred.
void setUpField (juce::TextEditor& field);
// Colours a field; `placeholder` shows dim while it is empty.
void colourField (juce::TextEditor& field, const Theme& theme, const juce::String& placeholder);
} // namespace tarvo::ui::project
