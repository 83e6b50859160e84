#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

// Where an editor goes in a space it may not fill: the window manager holds its
// window at a size (maximised, tiled) that no allowed editor size matches.
namespace tarvo::ui
{
// The largest size the constrainer allows that fits in the space, one the
// constrainer keeps as it is; the smallest allowed size when none fits.
juce::Point<int> largestAllowedWithin (juce::ComponentBoundsConstrainer& allowed, juce::Point<int> space);

// A rectangle of that size centred in the area; a side longer than the area's
// starts at the area's edge, so the top bar stays in sight.
juce::Rectangle<int> centredWithin (juce::Rectangle<int> area, juce::Point<int> size);
} // namespace tarvo::ui
