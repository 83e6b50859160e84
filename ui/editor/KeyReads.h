#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

#include <functional>

namespace tarvo::ui::panel
{
// Whether a key code is down now.
using KeyDown = std::function<bool (int keyCode)>;

// How the key road reads the keyboard and the pointer: whether a key code is
// down, where the pointer is in component pixels and the modifier keys held.
// The editor gives the framework's reads; headless tests give their own.
// Message thread.
struct KeyReads
{
    KeyDown keyDown;
    std::function<juce::Point<float>()> pointer;
    std::function<juce::ModifierKeys()> modifiers;
};
} // namespace tarvo::ui::panel
