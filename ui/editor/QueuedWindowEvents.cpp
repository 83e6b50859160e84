// The framework's X11 declarations are only seen where asked for, before its header.
#define JUCE_GUI_BASICS_INCLUDE_XHEADERS 1
#include <juce_gui_basics/juce_gui_basics.h>

#include "ui/editor/QueuedWindowEvents.h"

#if JUCE_LINUX || JUCE_BSD
 #include <juce_events/native/juce_linux_EventLoopInternal.h>
#endif

namespace tarvo::ui::panel
{
#if JUCE_LINUX || JUCE_BSD
namespace
{
::Display* openDisplay()
{
    auto* system = juce::XWindowSystem::getInstanceWithoutCreating();
    return system != nullptr ? system->getDisplay() : nullptr;
}

// The events already read and not yet handled; no round trip, no read.
int queuedEvents (::Display* display)
{
    juce::XWindowSystemUtilities::ScopedXLock lock;
    return juce::X11Symbols::getInstance()->xEventsQueued (display, QueuedAlready);
}
} // namespace

bool windowEventsQueued()
{
    auto* display = openDisplay();
    return display != nullptr && queuedEvents (display) > 0;
}

void handleQueuedWindowEvents()
{
    if (! windowEventsQueued())
        return;
    // Handled from the loop itself, not inside the caller.
    juce::MessageManager::callAsync ([] {
        if (auto* d = openDisplay(); d != nullptr && queuedEvents (d) > 0)
            juce::LinuxEventLoopInternal::invokeEventLoopCallbackForFd (juce::X11Symbols::getInstance()->xConnectionNumber (d));
    });
}
#else
bool windowEventsQueued() { return false; }
void handleQueuedWindowEvents() {}
#endif
} // namespace tarvo::ui::panel
