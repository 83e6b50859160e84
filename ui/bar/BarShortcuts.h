#pragma once

#include "editing/Shortcuts.h"
#include "project/PresetLibrary.h"
#include "ui/bar/BarHost.h"

#include <functional>

namespace tarvo::ui
{
// What the bar's keys set off; an empty callback is not called.
struct KeyActions
{
    // A "bar:" command, down or up: its hold, else its press on down.
    std::function<void (const juce::String& command, bool down)> pressBar;
    // Any other learned command, down or up.
    std::function<void (const juce::String& command, bool down)> command;
    std::function<void (PresetPart part, int delta)> browse;
    std::function<void (bool redo)> undoOrRedo;
    std::function<void()> save;
};

// The bar's keys: key learning, learned shortcuts and their release, the arrow keys
// that browse the presets' kits and patterns, and Ctrl+Z / Shift+Ctrl+Z / Ctrl+S.
// Message thread.
class BarShortcuts
{
public:
    BarShortcuts (Shortcuts& keys, BarHost& bar, KeyActions actions);

    // Whether a key code is down now; tests replace it.
    void setKeyIsDown (std::function<bool (int keyCode)> isDown) { keyIsDown = std::move (isDown); }

    // The first stage of every key press in the editor; true when used.
    bool handleShortcut (const juce::KeyPress& key);
    // On every key-state change: ends the command of the held learned key once it is up.
    void releaseKeys();
    // The key code of the learned shortcut held now, 0 for none.
    int heldShortcut() const noexcept { return heldKey; }

private:
    bool learnKey (const juce::KeyPress& key);
    bool learnedShortcut (const juce::KeyPress& key);
    bool commandShortcut (const juce::KeyPress& key);

    Shortcuts& keys;
    BarHost& bar;
    KeyActions actions;
    std::function<bool (int)> keyIsDown = [] (int code) { return juce::KeyPress::isKeyCurrentlyDown (code); };
    int heldKey = 0;

    JUCE_DECLARE_NON_COPYABLE (BarShortcuts)
};
} // namespace tarvo::ui
