// The editor's key road: shortcuts, pad keys and modifiers.
#include "ui/editor/KeyRoad.h"

#include "editing/KeyNames.h"

namespace tarvo::ui::panel
{
namespace
{
constexpr int kKeyMessageTicks = 45;
constexpr int kReleaseMessageTicks = 40;
constexpr int kReloadLearnFlag = 2; // the next computer key becomes the reload key

// The letter of a command shortcut, in lower case. Read from the key code: with
// Ctrl held the window system gives a control code as the character (Ctrl+C: 3).
juce::juce_wchar shortcutLetter (const juce::KeyPress& key)
{
    return juce::CharacterFunctions::toLowerCase ((juce::juce_wchar) keyIdentity (key.getKeyCode()));
}

// The editor of a label being edited: the label holds the modal state while it is open.
juce::TextEditor* openLabelEditor()
{
    auto* label = dynamic_cast<juce::Label*> (juce::Component::getCurrentlyModalComponent());
    return label != nullptr ? label->getCurrentTextEditor() : nullptr;
}

bool isDeleteKey (const juce::KeyPress& key)
{
    return key.isKeyCode (juce::KeyPress::backspaceKey) || key.isKeyCode (juce::KeyPress::deleteKey);
}

// The panel button of an arrow key, null for another key.
const char* arrowKeyButton (const juce::KeyPress& key)
{
    const std::pair<int, const char*> arrows[] = { { juce::KeyPress::leftKey, "leftBtn" },
                                                   { juce::KeyPress::rightKey, "rightBtn" },
                                                   { juce::KeyPress::upKey, "upBtn" },
                                                   { juce::KeyPress::downKey, "downBtn" } };
    for (const auto& [code, id] : arrows)
        if (key.isKeyCode (code))
            return id;
    return nullptr;
}
} // namespace

KeyRoad::KeyRoad (Parts p, PressState& ps, WindowState& ws, PanelView& v, ProjectWindow& pw)
    : parts (p),
      presses (ps),
      windows (ws),
      view (v),
      projectWindow (pw),
      reads { [] (int code) { return juce::KeyPress::isKeyCurrentlyDown (code); },
              [] { return juce::Point<float>(); },
              [] { return juce::ModifierKeys::currentModifiers; } },
      computerPiano (p.live, v),
      padKeys ({ p.learn, p.live, p.editing }, v)
{
}

bool KeyRoad::keyPressed (const juce::KeyPress& key)
{
    if (textBeingEdited())
        return false;
    if (auto* field = openLabelEditor())
        return typeInto (*field, key);
    if (shortcutOwnsKey (key))
        return bar.shortcut (key);
    if (projectWindow.isVisible() && projectWindowKey (key))
        return true;
    if (learnKey (key))
        return true;
    const bool command = key.getModifiers().isCommandDown();
    if (! command && reloadKeyPressed (key))
        return true;
    if (command && windows.songOpen() && songWindowShortcut (key))
        return true;
    if (command)
    {
        const auto c = shortcutLetter (key);
        if (c == 'c' || c == 'v' || c == 'x')
        {
            pressLinks.clipboardShortcut (c, pointerOnPanel());
            return true;
        }
    }
    else if (editingKey (key))
        return true;
    if (escapeClosesWindow (key) && ! keyLearnArmed())
        return escapeKey(); // before a shortcut learned on Escape
    if (bar.shortcut (key))
        return true;
    if (key.isKeyCode (juce::KeyPress::escapeKey))
        return escapeKey();
    if (key.isKeyCode (juce::KeyPress::spaceKey))
        return spaceKey();
    if (key.isKeyCode (juce::KeyPress::returnKey))
        return pressLinks.pressEnter();
    return false;
}

bool KeyRoad::textBeingEdited()
{
    return dynamic_cast<juce::TextEditor*> (juce::Component::getCurrentlyFocusedComponent()) != nullptr;
}

// A label's editor opened from a menu gets the keyboard focus only once its
// window has it back; what is typed meanwhile reaches the panel and goes on
// into the editor, which takes the focus.
bool KeyRoad::typeInto (juce::TextEditor& field, const juce::KeyPress& key)
{
    field.grabKeyboardFocus();
    return field.keyPressed (key);
}

bool KeyRoad::keyLearnArmed() const { return parts.learn.shortcutKeys().armedCommand().isNotEmpty(); }

// A learned key goes to the bar first, whatever the key does here, unless a
// key is being learned, the project window shows or a command modifier is held.
bool KeyRoad::shortcutOwnsKey (const juce::KeyPress& key) const
{
    const auto m = key.getModifiers();
    return ! keyLearnArmed() && ! projectWindow.isVisible() && ! m.isCtrlDown()
           && ! m.isCommandDown() && isBound (key.getKeyCode());
}

bool KeyRoad::projectWindowKey (const juce::KeyPress& key) { return projectWindow.arrowKey (key); }

// Command+L toggles the MIDI learn mode; Escape leaves it.
bool KeyRoad::learnKey (const juce::KeyPress& key)
{
    if (key.getModifiers().isCommandDown() && shortcutLetter (key) == 'l')
    {
        toggleMidiLearnMode();
        return true;
    }
    if (! key.isKeyCode (juce::KeyPress::escapeKey) || ! parts.learn.learnMode())
        return false;
    toggleMidiLearnMode();
    return true;
}

void KeyRoad::toggleMidiLearnMode()
{
    auto& learn = parts.learn;
    learn.setLearnMode (! learn.learnMode());
    view.showMessage (learn.learnMode() ? "MIDI LEARN" : "LEARN OFF", kKeyMessageTicks);
    view.repaintPanel();
}

// Learns the reload key while it is armed, else reloads on the reload key;
// Escape that is the reload key closes the project window while it shows.
bool KeyRoad::reloadKeyPressed (const juce::KeyPress& key)
{
    const int code = keyIdentity (key.getKeyCode());
    if ((parts.input.learnFlags.load() & kReloadLearnFlag) != 0)
    {
        // Refused with Shift, as learned keys are: Shift is FUNCTION.
        if (key.getModifiers().isShiftDown())
            parts.input.learnFlags.store (0);
        else
            parts.loading.setReloadKey (code);
        view.showMessage (key.getModifiers().isShiftDown() ? juce::String (kShiftNotLearned) : "RELOAD = KEY " + keyName (code),
                          kKeyMessageTicks);
    }
    else if (const int reload = parts.learn.reloadKey.load(); reload != 0 && sameKey (reload, code) && ! escapeClosesWindow (key))
        bar.reload();
    else
        return false;
    view.repaintPanel();
    return true;
}

// In the song window, Command+Return inserts a copy of the cursor row (the
// cursor goes below it; with shift it stays), Command+Backspace removes it.
bool KeyRoad::songWindowShortcut (const juce::KeyPress& key)
{
    const int row = windowLinks.songRow();
    int rows = 0;
    if (key.isKeyCode (juce::KeyPress::returnKey))
    {
        view.showMessage (parts.songEditing.insertRow (row), kKeyMessageTicks);
        rows = key.getModifiers().isShiftDown() ? 0 : 1;
    }
    else if (isDeleteKey (key))
        view.showMessage (parts.songEditing.removeRow (row), kKeyMessageTicks);
    else
        return false;
    windowLinks.songMove (rows);
    view.repaintPanel();
    return true;
}

// Backspace clears the locks under the pointer with shift or FUNCTION, else
// goes back to the steps; the arrows press their buttons.
bool KeyRoad::editingKey (const juce::KeyPress& key)
{
    if (isDeleteKey (key))
    {
        if (key.getModifiers().isShiftDown() || presses.functionLatch())
        {
            presses.setFunctionLatch (false);
            pressLinks.clearLocksUnder (pointerOnPanel());
            return true;
        }
        if (projectWindow.isVisible())
            return false;
        pressLinks.backToSteps();
        view.repaintPanel();
        return true;
    }
    const auto* arrow = arrowKeyButton (key);
    return arrow != nullptr && pressLinks.pressArrow (arrow);
}

bool KeyRoad::escapeClosesWindow (const juce::KeyPress& key) const
{
    return projectWindow.isVisible() && key.isKeyCode (juce::KeyPress::escapeKey);
}

bool KeyRoad::escapeKey()
{
    if (projectWindow.isVisible())
        projectWindow.close();
    else if (presses.selectionActive())
    {
        presses.setSelectionActive (false);
        presses.setSelectedSteps (0);
        presses.setHeldPad (-1);
        view.showMessage ("STEP RELEASED", kReleaseMessageTicks);
    }
    else
        return false;
    view.repaintPanel();
    return true;
}

// Space starts and stops only in the standalone application.
bool KeyRoad::spaceKey()
{
    if (! parts.standalone)
        return false;
    parts.transport.local (parts.song.songMode() ? ! parts.song.playing() : ! parts.sequencer.runRequest.load());
    view.repaintPanel();
    return true;
}

// A key that goes down with Ctrl, Command or Alt held is a shortcut: it plays
// no piano note, selects no track and toggles no mute until it is let go. A
// key bound to a command is read as up: its press runs the command only.
bool KeyRoad::keyStateChanged()
{
    if (textBeingEdited() || openLabelEditor() != nullptr)
        return false;
    bar.releaseKeys();
    const auto m = reads.modifiers();
    const bool shortcut = m.isCtrlDown() || m.isCommandDown() || m.isAltDown();
    const KeyDown unboundDown = [this] (int code) { return reads.keyDown (code) && ! isBound (code); };
    if (parts.input.keyMode.load())
        return computerPiano.serve (unboundDown, shortcut);
    return padKeys.serve (unboundDown, windows.muteOpen(), shortcut);
}

bool KeyRoad::isBound (int code) const { return parts.learn.shortcutKeys().commandOf (code).isNotEmpty(); }

// Command shows the pattern-lock mode; shift holds the FUNCTION latch and its
// release applies the prepared mutes.
void KeyRoad::modifierKeysChanged (const juce::ModifierKeys& modifiers)
{
    if (modifiers.isCommandDown() != presses.commandHeld())
    {
        presses.setCommandHeld (modifiers.isCommandDown());
        view.repaintPanel();
    }
    if (modifiers.isShiftDown() == presses.shiftSeen())
        return;
    presses.setShiftSeen (modifiers.isShiftDown());
    presses.setFunctionLatch (modifiers.isShiftDown());
    windowLinks.realignKitCursor();
    if (! presses.shiftSeen())
        windowLinks.applyPreparedMutes();
    view.repaintPanel();
}

void KeyRoad::focusLost()
{
    presses.setShiftSeen (false);
    presses.setCommandHeld (false);
    presses.setFunctionLatch (false);
    presses.setAccentArmed (false);
    presses.setSwingArmed (false);
    presses.setSlideArmed (false);
    windowLinks.realignKitCursor();
    // The keys held are let go; what the pointer or a command holds ends at its own release,
    // and a learned key's at its key's, which the devices tell when the window does not (a
    // window that takes the focus at a click gives it back).
    computerPiano.releaseKeys();
    bar.releaseKeys();
    view.repaintPanel();
}

void KeyRoad::tick() { bar.releaseKeys(); }

juce::Array<ProjectWindow::Command> KeyRoad::commandList() const
{
    return keyLearnCommands (bar.visibleCommands());
}
} // namespace tarvo::ui::panel
