#pragma once

#include "ui/project/ProjectLayout.h"

#include <juce_gui_basics/juce_gui_basics.h>

namespace tarvo::ui::project
{
// The project window's sheet: its area in layout pixels, the layout on it,
// and the ways between layout pixels and the window's pixels (the window's
// pixels over sheetScale). Message thread.
class Sheet
{
public:
    // Fits the sheet to a window of that size showing `shown`; bankShown (0..7)
    // is the pattern bank on the pads.
    void fit (int width, int height, Page shown, int bankShown);

    const Layout& layout() const noexcept { return zones; }
    juce::Rectangle<int> bounds() const noexcept { return area; }
    juce::AffineTransform transform() const { return juce::AffineTransform::scale (scale); }
    juce::Point<int> toWindow (juce::Point<int> p) const { return p.toFloat().transformedBy (transform()).roundToInt(); }
    juce::Rectangle<int> toWindow (juce::Rectangle<int> r) const;
    juce::Point<int> toSheet (juce::Point<int> p) const;

private:
    Layout zones;
    juce::Rectangle<int> area;
    float scale = 1.0f;
};
} // namespace tarvo::ui::project
