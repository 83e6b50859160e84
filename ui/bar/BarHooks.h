#pragma once

#include "ui/HeldHands.h"

#include <juce_core/juce_core.h>

#include <functional>

namespace tarvo::ui
{
// What the editor installs in the top bar; a hook left empty is not called.
// Message thread.
struct BarHooks
{
    // A learned key's command that is not the bar's own, down or up, by the key's hand.
    std::function<void (const juce::String& command, const Hand& hand, bool down)> onCommand;
    std::function<void()> onProject;
    // Installed: the DARK, ALL and FX buttons show; else SONG, FILL, RELOAD,
    // STEPS, PARAMS, SYNTH and the message line.
    std::function<void()> onDark;
    // Whether the panel's FUNCTION latch is on; clears it.
    std::function<bool()> takeFunction;
    std::function<void()> repaintEditor;
    std::function<void()> onFx;
    std::function<bool()> fxPageOpen;
    // Where the bar has no message line (onDark installed): shows the bar's messages,
    // and updates in place a message that only changes (a progress); without the
    // second, updates are shown as messages.
    std::function<void (const juce::String& text)> onMessage;
    std::function<void (const juce::String& text)> onMessageUpdate;
};

// Calls a hook unless it is empty.
inline void callHook (const std::function<void()>& hook)
{
    if (hook != nullptr)
        hook();
}
} // namespace tarvo::ui
