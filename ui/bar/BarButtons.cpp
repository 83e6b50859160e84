/*
 * Holds the table of the bar's commands and the press handling that its buttons share. A press is
 * offered to onMouse first; if that takes it, pressTaken keeps the drag and the release from the
 * JUCE button too. Otherwise the enabled state is refreshed before the button sees the press.
 */
#include "ui/bar/BarButtons.h"

#include "ui/bar/TarvoLook.h"

namespace tarvo::ui
{
const BarCommandInfo kBarCommands[kBarCommandCount] = {
    { "presetPrev", "PRESET <", "<", 24, false },
    { "presetNext", "PRESET >", ">", 24, false },
    { "save", "SAVE", "SAVE", 53, false },
    { "saveAs", "SAVE AS", "SAVE AS", 68, false },
    { "patPrev", "PATTERN <", "<", 24, false },
    { "patNext", "PATTERN >", ">", 24, false },
    { "seq", "JUMP/SEQ", "JUMP", 59, true },
    { "song", "SONG", "SONG", 64, true },
    { "link", "LINK", "LINK", 57, true },
    { "fill", "FILL", "FILL", 48, false },
    { "all", "ALL", "ALL", 48, true },
    { "fx", "FX", "FX", 42, true },
    { "reload", "RELOAD", "RELOAD", 64, false },
    { "rnd", "RND/CLR", "RANDOM", 79, true },
    { "page", "PAGE/TRACK", "PAGE", 66, true },
    { "steps", "STEPS", "STEPS", 57, false },
    { "params", "PARAMS", "PARAMS", 66, false },
    { "synth", "SYNTH", "SYNTH", 57, false },
    { "undo", "UNDO", "UNDO", 55, false },
    { "redo", "REDO", "REDO", 55, false },
    { "project", "PROJECT", "PROJECT", 73, false },
    { "dark", "DARK", "DARK", 66, false },
    { "limit", "LIMIT", "LIMIT", 64, true },
};

void BarButton::clickNow()
{
    // Same order as a real click: clicked comes first, so a ShiftButton has set shifted before
    // onClick reads it. Empty modifiers make this a click without Shift.
    clicked (juce::ModifierKeys());
    if (onClick != nullptr)
        onClick();
}

bool BarButton::enabledNow()
{
    if (enabledHook != nullptr)
        setEnabled (enabledHook());
    return isEnabled();
}

void BarButton::mouseDown (const juce::MouseEvent& e)
{
    pressTaken = onMouse != nullptr && onMouse (e);
    if (pressTaken)
        return;
    // Done before the base class looks at the press, since a disabled JUCE button ignores it.
    enabledNow();
    juce::TextButton::mouseDown (e);
}

void BarButton::mouseDrag (const juce::MouseEvent& e)
{
    if (! pressTaken)
        juce::TextButton::mouseDrag (e);
}

void BarButton::mouseUp (const juce::MouseEvent& e)
{
    if (pressTaken)
    {
        // The flag covers one gesture only; left set, it would block drags until the next press.
        pressTaken = false;
        return;
    }
    juce::TextButton::mouseUp (e);
}

void setLit (juce::Button& b, bool on)
{
    // Sends no notification, so showing a state never acts as a click.
    b.setToggleState (on, juce::dontSendNotification);
    b.setColour (juce::TextButton::buttonColourId, on ? TarvoLook::kAccent : juce::Colours::transparentBlack);
}

void ShiftButton::clicked (const juce::ModifierKeys& mods)
{
    // Stored because onClick gets no modifiers; randomOrClear reads it from the button.
    shifted = mods.isShiftDown();
    BarButton::clicked (mods);
}
} // namespace tarvo::ui
