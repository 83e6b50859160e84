#pragma once

#include "engine/LiveRequests.h"
#include "engine/MachineChoice.h"
#include "ui/editor/PanelView.h"
#include "ui/editor/WindowState.h"
#include "ui/editor/WindowSteps.h"

#include <juce_gui_basics/juce_gui_basics.h>

#include <functional>

namespace tarvo::ui::panel
{
// The mouse wheel over the panel: the kit and tempo windows over the display,
// the song window's cells and, with no window open, the LCD's machine zone,
// which steps the selected track's machine. And the hover outline that follows
// the pointer over buttons, track cells and step pads. Message thread.
class KnobWheel
{
public:
    struct Links
    {
        // The LCD's machine zone in panel units, as last drawn.
        std::function<juce::Rectangle<float>()> machineZone;
    };

    KnobWheel (tarvo::MachineChoice& machines, tarvo::LiveRequests& live, const WindowState& windows, PanelView& view,
               WindowSteps& steps);
    void setLinks (Links links);

    // A wheel turn at a pointer position; false when nothing on the panel takes it.
    bool wheel (const juce::MouseEvent& e, const juce::MouseWheelDetails& details);
    // The selected track's machine steps through the machines offered for its
    // sound type, wrapping; a machine outside the list steps to its first or last one.
    void stepMachine (int direction);

    void mouseMove (const juce::MouseEvent& e);
    void mouseExit();
    // The control under the pointer that shows the hover outline, empty for none.
    const juce::String& hoveredId() const noexcept { return hoverId; }

private:
    void wheelMachine (float delta);
    void repaintHover();

    tarvo::MachineChoice& machines;
    tarvo::LiveRequests& live;
    const WindowState& windows;
    PanelView& view;
    WindowSteps& steps;
    Links links;

    float machineWheel = 0.0f;
    juce::String hoverId;
};
} // namespace tarvo::ui::panel
