#pragma once

#include "editing/PatternEditing.h"
#include "engine/LiveRequests.h"
#include "engine/PatternBank.h"
#include "ui/editor/PanelView.h"
#include "ui/editor/WindowState.h"

#include <juce_gui_basics/juce_gui_basics.h>

#include <functional>

namespace tarvo::ui::panel
{
// The section of a page of 16 steps in its press menu: pages of the selected
// track or of all tracks, adding and removing pages, the scale window. Item
// ids 401..404, 411..414, 421..424, 430, 442. Message thread.
class PageMenu
{
public:
    PageMenu (PatternBank& patterns, LiveRequests& live, PatternEditing& editing, WindowState& windows,
              PanelView& view, juce::LookAndFeel& look);

    // Closes the LCD's windows and pages: back to the step view.
    void setBackToSteps (std::function<void()> back) { backToSteps = std::move (back); }
    void add (juce::PopupMenu& menu);
    static bool isPageItem (int result);
    // Applies a page item unless the pads pick patterns.
    void apply (int result);

private:
    PatternBank& patterns;
    LiveRequests& live;
    PatternEditing& editing;
    WindowState& windows;
    PanelView& view;
    juce::LookAndFeel& look;
    std::function<void()> backToSteps;
};
} // namespace tarvo::ui::panel
