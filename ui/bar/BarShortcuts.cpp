// The bar's keys: key learning, learned shortcuts and their release, the arrow
// keys that browse the presets' kits and patterns, and Ctrl+Z / Ctrl+S.
#include "ui/bar/BarShortcuts.h"

#include "editing/ComputerKeys.h"
#include "editing/KeyNames.h"

#include <algorithm>

namespace tarvo::ui
{
namespace
{
// The arrow keys: the part they browse and the direction.
struct ArrowKey
{
    int code;
    PresetPart part;
    int delta;
};

const ArrowKey kArrowKeys[] = {
    { juce::KeyPress::leftKey, PresetPart::kit, -1 },
    { juce::KeyPress::rightKey, PresetPart::kit, +1 },
    { juce::KeyPress::upKey, PresetPart::patterns, -1 },
    { juce::KeyPress::downKey, PresetPart::patterns, +1 },
};

// Whether a command key is this letter (upper case), read from its key code:
// with Ctrl held the window system gives a control code as the character.
bool isLetter (const juce::KeyPress& key, int letter)
{
    return keyIdentity (key.getKeyCode()) == letter;
}

// Calls an action unless it is empty.
template <typename Action, typename... Args>
void call (const Action& action, const Args&... args)
{
    if (action != nullptr)
        action (args...);
}
} // namespace

BarShortcuts::BarShortcuts (Shortcuts& shortcutKeys, BarHost& host, KeyActions keyActions)
    : keys (shortcutKeys), bar (host), actions (std::move (keyActions))
{
}

bool BarShortcuts::handleShortcut (const juce::KeyPress& key)
{
    if (learnKey (key) || learnedShortcut (key))
        return true;
    const auto mods = key.getModifiers();
    const bool arrowsTaken = ! mods.isAnyModifierKeyDown() || (mods.isCommandDown() && ! mods.isShiftDown() && ! mods.isAltDown());
    if (arrowsTaken)
        for (const auto& arrow : kArrowKeys)
            if (key.getKeyCode() == arrow.code)
            {
                call (actions.browse, arrow.part, arrow.delta);
                return true;
            }
    return mods.isCommandDown() && commandShortcut (key);
}

// While a key is being learned, Escape cancels, a key with Shift (FUNCTION) is
// refused and ends it, and any other key without the command modifier is
// learned (or refused); command keys go on, so Ctrl+Z still undoes.
bool BarShortcuts::learnKey (const juce::KeyPress& key)
{
    if (keys.armedCommand().isEmpty() || key.getModifiers().isCommandDown())
        return false;
    const bool escape = key.isKeyCode (juce::KeyPress::escapeKey);
    if (escape || key.getModifiers().isShiftDown())
    {
        keys.armLearning ({}, {});
        bar.say (escape ? "KEY LEARN CANCELLED" : kShiftNotLearned);
    }
    else
        bar.say (keys.learn (key.getKeyCode()));
    return true;
}

// A learned key runs its command once; its auto-repeat while held does nothing.
bool BarShortcuts::learnedShortcut (const juce::KeyPress& key)
{
    const auto mods = key.getModifiers();
    if (mods.isCtrlDown() || mods.isCommandDown())
        return false;
    const int code = key.getKeyCode();
    const auto command = keys.commandOf (code);
    if (command.isEmpty())
        return false;
    if (std::any_of (heldKeys.begin(), heldKeys.end(), [code] (const HeldKey& k) { return sameKey (code, k.code); }))
        return true;
    const HeldKey held { code, command };
    heldKeys.push_back (held);
    send (held, true);
    return true;
}

// Ctrl+Z undoes, Shift+Ctrl+Z redoes, Ctrl+S saves.
bool BarShortcuts::commandShortcut (const juce::KeyPress& key)
{
    if (isLetter (key, 'Z'))
    {
        call (actions.undoOrRedo, key.getModifiers().isShiftDown());
        return true;
    }
    if (isLetter (key, 'S'))
    {
        call (actions.save);
        return true;
    }
    return false;
}

// Each key's release ends the command its press ran, even if the key was learned
// for another meanwhile. A bar command's release only ends a hold (FILL).
void BarShortcuts::releaseKeysUp (const std::function<bool (int)>& isDown)
{
    std::vector<HeldKey> up;
    for (auto k = heldKeys.begin(); k != heldKeys.end();)
    {
        if (keyDownInAnyCase (k->code, isDown))
            ++k;
        else
        {
            up.push_back (*k);
            k = heldKeys.erase (k);
        }
    }
    for (const auto& k : up)
        send (k, false);
}

void BarShortcuts::send (const HeldKey& key, bool down)
{
    call (key.command.startsWith ("bar:") ? actions.pressBar : actions.command, key.command, Hand::key (key.code), down);
}
} // namespace tarvo::ui
