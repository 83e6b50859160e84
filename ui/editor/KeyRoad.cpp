// The editor's key road: shortcuts, pad keys and modifiers.
#include "ui/editor/SkinEditor.h"

namespace tarvo::ui::panel
{
namespace
{
constexpr int kKeyMessageTicks = 45;
constexpr int kReleaseMessageTicks = 40;
constexpr int kReloadLearnFlag = 2; // the next computer key becomes the reload key

// The key's character in lower case, else its key code in lower case.
juce::juce_wchar lowerCharacter (const juce::KeyPress& key)
{
    const auto c = key.getTextCharacter();
    return juce::CharacterFunctions::toLowerCase (c != 0 ? c : (juce::juce_wchar) key.getKeyCode());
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

bool SkinEditor::keyPressed (const juce::KeyPress& key)
{
    if (textBeingEdited())
        return false;
    if (shortcutOwnsKey (key))
        return topBar.handleShortcut (key);
    if (projectWindow.isVisible() && projectWindowKey (key))
        return true;
    if (learnKey (key))
        return true;
    const bool command = key.getModifiers().isCommandDown();
    if (! command && reloadKeyPressed (key))
        return true;
    if (command && windowState.songOpen() && songWindowShortcut (key))
        return true;
    if (command)
    {
        const auto c = lowerCharacter (key);
        if (c == 'c' || c == 'v' || c == 'x')
        {
            clipboardShortcut (c, pointerOnPanel());
            return true;
        }
    }
    else if (editingKey (key))
        return true;
    if (topBar.handleShortcut (key))
        return true;
    if (key.isKeyCode (juce::KeyPress::escapeKey))
        return escapeKey();
    if (key.isKeyCode (juce::KeyPress::spaceKey))
        return spaceKey();
    if (key.isKeyCode (juce::KeyPress::returnKey))
        return pressEnter();
    return false;
}

bool SkinEditor::textBeingEdited() const
{
    return dynamic_cast<juce::TextEditor*> (juce::Component::getCurrentlyFocusedComponent()) != nullptr;
}

// A learned key goes to the bar first, whatever the key does here, unless a
// key is being learned, the project window shows or a command modifier is held.
bool SkinEditor::shortcutOwnsKey (const juce::KeyPress& key) const
{
    const auto& keys = processor.getMidiLearn().shortcutKeys();
    const auto m = key.getModifiers();
    return keys.armedCommand().isEmpty() && ! projectWindow.isVisible() && ! m.isCtrlDown() && ! m.isCommandDown()
           && keys.commandOf (key.getKeyCode()).isNotEmpty();
}

bool SkinEditor::projectWindowKey (const juce::KeyPress& key)
{
    if (key.isKeyCode (juce::KeyPress::upKey) || key.isKeyCode (juce::KeyPress::downKey))
    {
        projectWindow.moveSelection (key.isKeyCode (juce::KeyPress::upKey) ? -1 : 1);
        return true;
    }
    if (! key.getModifiers().isCommandDown()
        && (key.isKeyCode (juce::KeyPress::leftKey) || key.isKeyCode (juce::KeyPress::rightKey)))
        return projectWindow.sideArrow (key.isKeyCode (juce::KeyPress::leftKey) ? -1 : 1);
    return false;
}

// Command+L toggles the MIDI learn mode; Escape leaves it.
bool SkinEditor::learnKey (const juce::KeyPress& key)
{
    auto& learn = processor.getMidiLearn();
    if (key.getModifiers().isCommandDown() && lowerCharacter (key) == 'l')
    {
        toggleMidiLearnMode();
        return true;
    }
    if (! key.isKeyCode (juce::KeyPress::escapeKey) || ! learn.learnMode())
        return false;
    toggleMidiLearnMode();
    return true;
}

void SkinEditor::toggleMidiLearnMode()
{
    auto& learn = processor.getMidiLearn();
    learn.setLearnMode (! learn.learnMode());
    showMessage (learn.learnMode() ? "MIDI LEARN" : "LEARN OFF", kKeyMessageTicks);
    repaintPanel();
}

// Learns the reload key while it is armed, else reloads on the reload key.
bool SkinEditor::reloadKeyPressed (const juce::KeyPress& key)
{
    const int code = key.getKeyCode();
    if ((processor.getMidiInput().learnFlags.load() & kReloadLearnFlag) != 0)
    {
        processor.getPresetLoading().setReloadKey (code);
        showMessage ("RELOAD = KEY " + key.getTextDescription().toUpperCase(), kKeyMessageTicks);
    }
    else if (const int reload = processor.getMidiLearn().reloadKey.load(); reload != 0 && reload == code)
        topBar.doReload();
    else
        return false;
    repaintPanel();
    return true;
}

// In the song window, Command+Return inserts a copy of the cursor row (the
// cursor goes below it; with shift it stays), Command+Backspace removes it.
bool SkinEditor::songWindowShortcut (const juce::KeyPress& key)
{
    auto& song = processor.getSongEditing();
    if (key.isKeyCode (juce::KeyPress::returnKey))
    {
        const int row = songRow;
        showMessage (song.insertRow (row), kKeyMessageTicks);
        songRow = key.getModifiers().isShiftDown() ? row : row + 1;
    }
    else if (isDeleteKey (key))
        showMessage (song.removeRow (songRow), kKeyMessageTicks);
    else
        return false;
    songMove (0);
    repaintPanel();
    return true;
}

// Backspace clears the locks under the pointer with shift or FUNCTION, else
// goes back to the steps; the arrows press their buttons.
bool SkinEditor::editingKey (const juce::KeyPress& key)
{
    if (isDeleteKey (key))
    {
        if (key.getModifiers().isShiftDown() || pressState.functionLatch())
        {
            pressState.setFunctionLatch (false);
            clearLocksUnder (pointerOnPanel());
            return true;
        }
        if (projectWindow.isVisible())
            return false;
        backToSteps();
        repaintPanel();
        return true;
    }
    const auto* arrow = arrowKeyButton (key);
    return arrow != nullptr && pressArrow (arrow);
}

bool SkinEditor::escapeKey()
{
    if (projectWindow.isVisible())
        projectWindow.close();
    else if (pressState.selectionActive())
    {
        pressState.setSelectionActive (false);
        pressState.setSelectedSteps (0);
        pressState.setHeldPad (-1);
        showMessage ("STEP RELEASED", kReleaseMessageTicks);
    }
    else
        return false;
    repaintPanel();
    return true;
}

// Space starts and stops only in the standalone application.
bool SkinEditor::spaceKey()
{
    if (processor.wrapperType != juce::AudioProcessor::wrapperType_Standalone)
        return false;
    const auto& song = processor.getSong();
    processor.getTransport().local (song.songMode() ? ! song.playing()
                                                    : ! processor.getSequencer().runRequest.load());
    repaintPanel();
    return true;
}

bool SkinEditor::keyStateChanged (bool)
{
    if (textBeingEdited())
        return false;
    topBar.releaseKeys();
    if (processor.getMidiInput().keyMode.load())
        return servePianoKeys();
    return windowState.muteOpen() ? muteByPadKeys() : selectByPadKeys();
}

// Reads the pad keys: records their states in `seen` and returns the keys newly down, bit per track.
std::uint32_t SkinEditor::padKeysNewlyDown (std::uint32_t& seen)
{
    std::uint32_t fresh = 0;
    for (int t = 0; t < TarvoAudioProcessor::kTracks; ++t)
    {
        const int code = processor.getMidiLearn().padKey (t);
        if (code == 0)
            continue;
        const bool down = keyDown (code);
        const auto bit = 1u << t;
        if (down && (seen & bit) == 0)
            fresh |= bit;
        seen = down ? (seen | bit) : (seen & ~bit);
    }
    return fresh;
}

// In the mute window a pad key newly down toggles its track's mute.
bool SkinEditor::muteByPadKeys()
{
    const auto fresh = padKeysNewlyDown (muteKeysSeen);
    for (int t = 0; t < TarvoAudioProcessor::kTracks; ++t)
        if ((fresh & (1u << t)) != 0)
        {
            processor.getPatternEditing().toggleTrackMute (t);
            showTrackMute (t);
        }
    if (fresh == 0)
        return false;
    repaintPanel();
    return true;
}

void SkinEditor::showTrackMute (int track)
{
    showMessage (juce::String (kTracks[(size_t) track].name) + (trackMuted (track) ? " MUTED" : " ON"),
                 kKeyMessageTicks);
}

// The first pad key newly down selects its track; the selected track's key sounds it.
bool SkinEditor::selectByPadKeys()
{
    const auto fresh = padKeysNewlyDown (padKeysSeen);
    if (fresh == 0)
        return false;
    int chosen = 0;
    while ((fresh & (1u << chosen)) == 0)
        ++chosen;
    auto& live = processor.getLive();
    if (live.selectedTrack.exchange (chosen) == chosen)
        live.requestTrigger (chosen, LiveRequests::Source::editor);
    repaintPanel();
    return true;
}

// Command shows the pattern-lock mode; shift holds the FUNCTION latch and its
// release applies the prepared mutes.
void SkinEditor::modifierKeysChanged (const juce::ModifierKeys& modifiers)
{
    if (modifiers.isCommandDown() != pressState.commandHeld())
    {
        pressState.setCommandHeld (modifiers.isCommandDown());
        repaintPanel();
    }
    if (modifiers.isShiftDown() == pressState.shiftSeen())
        return;
    pressState.setShiftSeen (modifiers.isShiftDown());
    pressState.setFunctionLatch (modifiers.isShiftDown());
    realignKitCursor();
    if (! pressState.shiftSeen())
        applyPreparedMutes();
    repaintPanel();
}

void SkinEditor::focusLost (FocusChangeType)
{
    pressState.setShiftSeen (false);
    pressState.setCommandHeld (false);
    pressState.setFunctionLatch (false);
    pressState.setAccentArmed (false);
    pressState.setSwingArmed (false);
    pressState.setSlideArmed (false);
    realignKitCursor();
    releaseHeldInputs();
    repaintPanel();
}
} // namespace tarvo::ui::panel
