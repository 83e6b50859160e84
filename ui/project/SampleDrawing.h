#pragma once

#include "ui/project/ProjectTheme.h"
#include "ui/project/SampleTexts.h"

namespace tarvo::ui::project
{
// The drawing shared by the SAMPLES page's two views.
namespace sampledrawing
{
// A box whose width never goes below 0.
juce::Rectangle<int> box (int x, int y, int width, int height);
// Left-aligned text, vertically centred, ending with an ellipsis when it does not fit.
void drawLeft (juce::Graphics& g, const juce::String& text, juce::Rectangle<int> area, float size, juce::Colour colour);
// The chosen row's fill: ink over the row less one pixel at the top and the bottom.
void fillChosenRow (juce::Graphics& g, const Theme& theme, juce::Rectangle<int> row);
// The detail panel: an ink head band, then its lines cut one after another from the top; a
// value too wide for its line wraps onto more lines below it.
void paintDetail (juce::Graphics& g, const Theme& theme, juce::Rectangle<int> panel, const sampletexts::Detail& detail);
// A line 22 high at y, running from the list's left to the panel's right (title and help lines).
juce::Rectangle<int> lineAcross (juce::Rectangle<int> list, juce::Rectangle<int> panel, int y);
// The title line, 28 above the list.
void paintTitle (juce::Graphics& g, const Theme& theme, juce::Rectangle<int> list, juce::Rectangle<int> panel,
                 const juce::String& title);
} // namespace sampledrawing
} // namespace tarvo::ui::project
