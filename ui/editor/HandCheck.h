#pragma once

#include "ui/editor/DeviceReads.h"
#include "ui/editor/KeyReads.h"

#include <functional>

namespace tarvo::ui::panel
{
// The hands whose release may never reach the editor: the pointer's button let go while
// the window is hidden, a learned key let go while another window has the keys. On focus
// loss and at each tick while such a hand holds something, the devices themselves are
// asked: a hand they show up is let go as its release would let go of it; one they show
// down, or cannot tell of, keeps its hold. Message thread.
class HandCheck
{
public:
    struct Links
    {
        // Whether the pointer's button is down on the panel, and its release.
        std::function<bool()> pointerHolds;
        std::function<void()> releasePointer;
        // Whether learned keys are held, and the release of those up by a read.
        std::function<bool()> keysHeld;
        std::function<void (const KeyDown& isDown)> releaseKeys;
    };

    void setLinks (Links l) { links = std::move (l); }
    // Replaces the devices' reads (the display's, given by the editor).
    void setDeviceReads (DeviceReads r) { reads = std::move (r); }

    void check();

private:
    Links links;
    DeviceReads reads;
};
} // namespace tarvo::ui::panel
