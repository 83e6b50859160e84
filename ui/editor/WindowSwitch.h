#pragma once

#include "ui/editor/PanelView.h"
#include "ui/editor/PressState.h"
#include "ui/editor/WindowState.h"

#include <functional>

namespace tarvo
{
class LiveRequests;
struct PanelState;
class PatternBank;
class MidiInput;
} // namespace tarvo

namespace tarvo::ui::panel
{
// Switches the LCD between its pages: opens a master-effects page, or closes
// every window, page, latch and selection to go back to the step view.
// Message thread.
class WindowSwitch
{
public:
    // The processor's parts the switch sets.
    struct Sources
    {
        PanelState& panel;
        LiveRequests& live;
        PatternBank& patterns;
        MidiInput& midiInput;
    };

    // What the switch asks of the rest of the editor.
    struct Links
    {
        // Closes the master-effects and LFO pages.
        std::function<void()> closeLcdPages;
        // Puts the kit window's cursor back on the track's machine.
        std::function<void()> syncKitCursor;
        // Shows the top bar's buttons as they are now.
        std::function<void()> refreshTopBar;
    };

    WindowSwitch (Sources sources, PressState& presses, WindowState& windows, PanelView& view);

    void setLinks (Links links);

    // Opens master-effects page 0..3 on the LCD (a page beyond is clamped).
    void openMasterFx (int page);
    // Closes the LCD's windows and pages, latches and selections: back to the step view.
    void backToSteps();

private:
    Sources parts;
    PressState& presses;
    WindowState& windows;
    PanelView& view;
    Links links;
};
} // namespace tarvo::ui::panel
