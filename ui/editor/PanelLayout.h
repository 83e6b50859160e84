#pragma once

#include <juce_graphics/juce_graphics.h>

// Where the top bar, the panel and the project window go in an editor of a
// given size: the bar shrinks as a whole below its natural width, the panel
// takes the largest scale that fits below it, centred.
namespace tarvo::ui
{
struct PanelLayout
{
    static constexpr int kBarHeightUnits = 44;
    static constexpr int kBarWidth = 1418;
    static constexpr int kBarWidthWithWindowControls = 1544;
    static constexpr float kOpeningScale = 0.8f;
    static constexpr int kMinWidth = 844;
    static constexpr int kMaxWidth = 2532;
    static constexpr int kMaxHeight = 1442;

    float barScale = 1.0f;
    juce::Rectangle<int> barBounds;  // before the bar's scale transform
    int barHeight = 0;               // in component pixels
    float scale = kOpeningScale;     // component pixels per panel unit
    juce::Rectangle<int> panel;
    juce::Rectangle<int> projectWindow;

    static PanelLayout forSize (int width, int height, bool windowControls);
    // The opening size: the panel at 0.8 plus the bar, 1350 x 790.
    static juce::Point<int> openingSize();
};
} // namespace tarvo::ui
