#pragma once

#include "editing/Shortcuts.h"
#include "project/PresetLibrary.h"
#include "ui/HeldHands.h"
#include "ui/bar/BarHost.h"

#include <functional>
#include <vector>

namespace tarvo::ui
{
// What the bar's keys set off; an empty callback is not called.
struct KeyActions
{
    // A "bar:" command, down or up by a key's hand: its hold, else its press on down.
    std::function<void (const juce::String& command, const Hand& hand, bool down)> pressBar;
    // Any other learned command, down or up by a key's hand.
    std::function<void (const juce::String& command, const Hand& hand, bool down)> command;
    std::function<void (PresetPart part, int delta)> browse;
    std::function<void (bool redo)> undoOrRedo;
    std::function<void()> save;
};

// The bar's keys: key learning, learned shortcuts and their release, the arrow keys
// that browse the presets' kits and patterns, and Ctrl+Z / Shift+Ctrl+Z / Ctrl+S.
// Every learned key down is a hand of its own, and gets its own release whatever
// other keys are down. Message thread.
class BarShortcuts
{
public:
    BarShortcuts (Shortcuts& keys, BarHost& bar, KeyActions actions);

    // Whether a key code is down now; tests replace it.
    void setKeyIsDown (std::function<bool (int keyCode)> isDown) { keyIsDown = std::move (isDown); }

    // The first stage of every key press in the editor; true when used.
    bool handleShortcut (const juce::KeyPress& key);
    // On every key-state change: ends the command of each held learned key that is up.
    void releaseKeys() { releaseKeysUp (keyIsDown); }
    // The same by another read of the keys (the keyboard's own state).
    void releaseKeysUp (const std::function<bool (int keyCode)>& isDown);
    // Whether learned keys are held, and the code of the last one pressed (0 for none).
    bool holdsKeys() const noexcept { return ! heldKeys.empty(); }
    int heldShortcut() const noexcept { return heldKeys.empty() ? 0 : heldKeys.back().code; }

private:
    // A learned key held down and the command its press ran.
    struct HeldKey
    {
        int code;
        juce::String command;
    };

    bool learnKey (const juce::KeyPress& key);
    bool learnedShortcut (const juce::KeyPress& key);
    bool commandShortcut (const juce::KeyPress& key);
    // A learned command pressed or let go by a key.
    void send (const HeldKey& key, bool down);

    Shortcuts& keys;
    BarHost& bar;
    KeyActions actions;
    std::function<bool (int)> keyIsDown = [] (int code) { return juce::KeyPress::isKeyCurrentlyDown (code); };
    std::vector<HeldKey> heldKeys; // the learned keys down, a few at most

    JUCE_DECLARE_NON_COPYABLE (BarShortcuts)
};
} // namespace tarvo::ui
