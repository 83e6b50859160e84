/*
 * Tells whether a window's _NET_WM_STATE property lists it as maximised in either direction or
 * fullscreen. The first query opens an X connection of its own, later ones reuse it and the
 * destructor closes it.
 */
#include "standalone/ManagerHold.h"

#include <X11/Xatom.h>
#include <X11/Xlib.h>

#include <algorithm>

namespace tarvo::standalone
{
namespace
{
constexpr const char* kHoldingStates[] { "_NET_WM_STATE_MAXIMIZED_VERT", "_NET_WM_STATE_MAXIMIZED_HORZ",
                                         "_NET_WM_STATE_FULLSCREEN" };
constexpr long kMostStates = 32;
} // namespace

ManagerHold::~ManagerHold()
{
    if (display != nullptr)
        XCloseDisplay (static_cast<Display*> (display));
}

bool ManagerHold::holds (const juce::ComponentPeer& window)
{
    // The flag is set whatever the result, so a failed open is not tried again and later calls
    // answer false.
    if (! std::exchange (opened, true))
        display = XOpenDisplay (nullptr);
    auto* d = static_cast<Display*> (display);
    if (d == nullptr)
        return false;
    Atom type = 0;
    int format = 0;
    unsigned long count = 0, left = 0;
    unsigned char* data = nullptr;
    const auto w = (Window) reinterpret_cast<juce::pointer_sized_uint> (window.getNativeHandle());
    const bool read = XGetWindowProperty (d, w, XInternAtom (d, "_NET_WM_STATE", False), 0, kMostStates, False, XA_ATOM,
                                          &type, &format, &count, &left, &data)
                          == Success
                      && type == XA_ATOM && format == 32;
    bool held = false;
    if (read)
    {
        // Xlib hands over format 32 data as an array of longs, even where a long has 64 bits,
        // which matches Atom.
        const auto* states = reinterpret_cast<const Atom*> (data);
        for (const char* name : kHoldingStates)
            if (const Atom state = XInternAtom (d, name, True); state != 0)
                held = held || std::find (states, states + count, state) != states + count;
    }
    if (data != nullptr)
        XFree (data);
    return held;
}
} // namespace tarvo::standalone
