#pragma once

#include "editing/PanelState.h"
#include "ui/editor/PanelView.h"
#include "ui/editor/WindowState.h"

namespace tarvo::ui::panel
{
// The keys of the master-effects page: RIGHT and LEFT turn through its four
// pages. Message thread.
class MasterFxKeys
{
public:
    MasterFxKeys (PanelState& panel, WindowState& windows, PanelView& view);

    // RIGHT or LEFT shows the next or previous page; other keys do nothing.
    void key (const juce::String& key);

private:
    PanelState& panel;
    WindowState& windows;
    PanelView& view;
};
} // namespace tarvo::ui::panel
