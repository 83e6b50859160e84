#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

namespace tarvo::standalone
{
// Whether the window manager holds a window at a size of its own: maximised in
// either direction or full screen, as the window's _NET_WM_STATE says. It asks on
// a display connection of its own, so no round trip reads an event of the app's
// connection outside the app's event loop. Message thread.
class ManagerHold
{
public:
    ManagerHold() = default;
    ~ManagerHold();

    bool holds (const juce::ComponentPeer& window);

private:
    void* display = nullptr; // the connection, opened at the first question
    bool opened = false;

    JUCE_DECLARE_NON_COPYABLE (ManagerHold)
};
} // namespace tarvo::standalone
