// The framework's X11 declarations are only seen where asked for, before its header.
#define JUCE_GUI_BASICS_INCLUDE_XHEADERS 1
#include <juce_gui_basics/juce_gui_basics.h>

#include "ui/editor/DeviceReads.h"

#include "ui/editor/QueuedWindowEvents.h"
#include "ui/editor/X11Functions.h"

#include <algorithm>

namespace tarvo::ui::panel
{
#if JUCE_LINUX || JUCE_BSD
namespace
{
// The framework's key codes as X key symbols: a key beyond the characters carries this
// mark over the low byte of its symbol (0xff00 up), and four control characters stand for
// the function keys that type them; any other code is its own symbol.
constexpr int kMarkedKeys = 0x10000000;
constexpr unsigned long kFunctionKeys = 0xff00;
constexpr int kControlKeys[] = { 0x08, 0x09, 0x0d, 0x1b }; // BackSpace, Tab, Return, Escape
constexpr unsigned int kButtons = Button1Mask | Button2Mask | Button3Mask | Button4Mask | Button5Mask;

unsigned long keysymOf (int keyCode)
{
    const bool control = std::find (std::begin (kControlKeys), std::end (kControlKeys), keyCode) != std::end (kControlKeys);
    if ((keyCode & kMarkedKeys) != 0 || control)
        return kFunctionKeys | (unsigned long) (keyCode & 0xff);
    return (unsigned long) keyCode;
}

// What the display said, unless events that came before its answer wait to be handled: those
// tell the window first (a key's repeat read after the display says it is up would press it again).
std::optional<bool> unlessEventsTell (bool down)
{
    return windowEventsQueued() ? std::nullopt : std::optional<bool> (down);
}

// The display and the window of a component shown on it; null display when it is not.
::Display* displayOf (const juce::Component& shown, ::Window& window)
{
    auto* system = juce::XWindowSystem::getInstanceWithoutCreating();
    auto* peer = shown.getPeer();
    if (system == nullptr || peer == nullptr)
        return nullptr;
    window = (::Window) (juce::pointer_sized_uint) peer->getNativeHandle();
    return system->getDisplay();
}

std::optional<bool> keyDownOnDisplay (const juce::Component& shown, int keyCode)
{
    using QueryKeymap = int (*) (::Display*, char*);
    static const auto query = reinterpret_cast<QueryKeymap> (loadedX11Function ("XQueryKeymap"));
    ::Window window = 0;
    auto* display = displayOf (shown, window);
    if (display == nullptr || query == nullptr)
        return std::nullopt;
    char keys[32] = {};
    KeyCode code = 0;
    {
        juce::XWindowSystemUtilities::ScopedXLock lock;
        code = juce::X11Symbols::getInstance()->xKeysymToKeycode (display, (KeySym) keysymOf (keyCode));
        if (code != 0)
            query (display, keys);
    }
    if (code == 0)
        return std::nullopt; // no key of this map types it
    return unlessEventsTell ((keys[code >> 3] & (1 << (code & 7))) != 0);
}

std::optional<bool> pointerDownOnDisplay (const juce::Component& shown)
{
    ::Window window = 0;
    auto* display = displayOf (shown, window);
    if (display == nullptr)
        return std::nullopt;
    ::Window root = 0, child = 0;
    int rootX = 0, rootY = 0, x = 0, y = 0;
    unsigned int mask = 0;
    {
        juce::XWindowSystemUtilities::ScopedXLock lock;
        juce::X11Symbols::getInstance()->xQueryPointer (display, window, &root, &child, &rootX, &rootY, &x, &y, &mask);
    }
    return unlessEventsTell ((mask & kButtons) != 0);
}
} // namespace

DeviceReads displayDevices (const juce::Component& shown)
{
    return { [&shown] (int keyCode) { return keyDownOnDisplay (shown, keyCode); },
             [&shown] { return pointerDownOnDisplay (shown); } };
}
#else
DeviceReads displayDevices (const juce::Component&)
{
    return { [] (int) { return std::optional<bool>(); }, [] { return std::optional<bool>(); } };
}
#endif
} // namespace tarvo::ui::panel
