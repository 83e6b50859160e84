#pragma once

#include "PanelTheme.h"

// Draws the panel picture from the control table: the face, the sections,
// the caps, pads, knobs, LED sockets, the LCD bezel and the printing.
namespace panelart
{
struct Fonts
{
    juce::Typeface::Ptr bold, heavy;
};

// The panel at two pixels per panel unit.
juce::Image drawPanel (const Theme& theme, const Fonts& fonts);
} // namespace panelart
