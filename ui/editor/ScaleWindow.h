#pragma once

#include "engine/LiveRequests.h"
#include "engine/PatternBank.h"
#include "ui/editor/LcdWindowLayout.h"

namespace tarvo::ui::panel
{
// The LCD's scale window: the selected track's length and speed in two boxes.
// Message thread.
class ScaleWindow
{
public:
    ScaleWindow (LiveRequests& live, PatternBank& patterns, const palette::LcdColours& colours, const LcdRenderer& fonts);

    // The window's drawing as marks, before it is painted.
    lcdwindow::Layout layout (juce::Rectangle<float> zone) const;
    void draw (juce::Graphics& g, juce::Rectangle<float> zone) const;

private:
    LiveRequests& live;
    PatternBank& patterns;
    const palette::LcdColours& colours;
    const LcdRenderer& fonts;
};
} // namespace tarvo::ui::panel
