#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

#include <functional>
#include <optional>

namespace tarvo::ui::panel
{
// What the input devices hold now, as the window system tells it when asked, not as
// the framework last saw it in this process's events: whether a key code is down and
// whether a pointer button is down. Empty: not known. Message thread.
struct DeviceReads
{
    std::function<std::optional<bool> (int keyCode)> keyDown;
    std::function<std::optional<bool>()> pointerDown;
};

// The display's devices, for a component shown on it: known while the component has a
// window on the display, else empty.
DeviceReads displayDevices (const juce::Component& shown);
} // namespace tarvo::ui::panel
