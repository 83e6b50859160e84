#pragma once

#include "editing/ComputerKeys.h"
#include "editing/MidiLearn.h"
#include "editing/PatternEditing.h"
#include "editing/SongEditing.h"
#include "editing/SongPlayback.h"
#include "editing/Transport.h"
#include "engine/LiveRequests.h"
#include "engine/MidiInput.h"
#include "engine/Sequencer.h"
#include "project/PresetLoading.h"
#include "ui/editor/CommandList.h"
#include "ui/editor/ComputerPiano.h"
#include "ui/editor/KeyReads.h"
#include "ui/editor/PadKeys.h"
#include "ui/editor/PanelView.h"
#include "ui/editor/PressState.h"
#include "ui/editor/WindowState.h"
#include "ui/project/ProjectWindow.h"

#include <functional>
#include <vector>

namespace tarvo::ui::panel
{
// The editor's keyboard: a key press goes to a label's open editor, the bar's
// learned shortcuts, the project window's arrows, the learn and reload keys,
// the song window's row keys, the clipboard shortcuts under the pointer,
// Backspace and the arrows, Escape closing the project window, the bar, then
// Escape, Space and Return. Shortcut letters are read from key codes, every
// key code is compared as its key's identity (keyIdentity) and a key is read
// down in whichever case the window system lists it. A change of the keys down plays the
// computer piano in key mode, else reads the pad keys; keys bound to a command
// play and select nothing. Shift holds FUNCTION, command shows the pattern
// locks. Message thread.
class KeyRoad
{
public:
    struct Parts
    {
        MidiLearn& learn;
        MidiInput& input;
        PresetLoading& loading;
        SongEditing& songEditing;
        SongPlayback& song;
        Transport& transport;
        seq::Sequencer& sequencer;
        LiveRequests& live;
        PatternEditing& editing;
        bool standalone; // Space starts and stops only in the standalone application
    };
    // The top bar: its shortcuts, the release of its held keys that are up, its reload and the commands it shows.
    struct BarLinks
    {
        std::function<bool (const juce::KeyPress&)> shortcut;
        std::function<void()> releaseKeys;
        std::function<void()> reload;
        std::function<std::vector<BarEntry>()> visibleCommands;
    };
    // The panel's presses that keys make.
    struct PressLinks
    {
        // Copy ('c'), paste ('v') or clear (another) of the target under a panel point.
        std::function<bool (juce::juce_wchar, juce::Point<float>)> clipboardShortcut;
        std::function<bool (juce::Point<float>)> clearLocksUnder;
        std::function<bool()> pressEnter;
        std::function<bool (const juce::String& id)> pressArrow;
        std::function<void()> backToSteps;
    };
    // The LCD windows that keys reach.
    struct WindowLinks
    {
        std::function<int()> songRow;
        // Moves the song window's cursor by so many rows, within the song.
        std::function<void (int rows)> songMove;
        std::function<void()> realignKitCursor;
        std::function<void()> applyPreparedMutes;
    };

    KeyRoad (Parts parts, PressState& presses, WindowState& windows, PanelView& view, ProjectWindow& projectWindow);

    void setBarLinks (BarLinks l) { bar = std::move (l); }
    void setPressLinks (PressLinks l) { pressLinks = std::move (l); }
    void setWindowLinks (WindowLinks l) { windowLinks = std::move (l); }
    void setTrackMuted (PadKeys::TrackMuted muted) { padKeys.setTrackMuted (std::move (muted)); }
    // Replaces the reads of the keys down and of the pointer.
    void setKeyReads (KeyReads r) { reads = std::move (r); }

    // The framework's key calls; true when the key was used.
    bool keyPressed (const juce::KeyPress& key);
    bool keyStateChanged();
    void modifierKeysChanged (const juce::ModifierKeys& modifiers);
    void focusLost();
    // The editor's tick: a learned key seen up ends its command.
    void tick();

    // Toggles the MIDI learn mode and says so.
    void toggleMidiLearnMode();
    // The commands offered for key learning, built afresh.
    juce::Array<ProjectWindow::Command> commandList() const;
    // The computer-keyboard piano of key mode.
    ComputerPiano& piano() noexcept { return computerPiano; }
    const ComputerPiano& piano() const noexcept { return computerPiano; }

private:
    static bool textBeingEdited();
    static bool typeInto (juce::TextEditor& field, const juce::KeyPress& key);
    bool keyLearnArmed() const;
    bool shortcutOwnsKey (const juce::KeyPress& key) const;
    // Whether a learned shortcut carries the key code.
    bool isBound (int code) const;
    bool projectWindowKey (const juce::KeyPress& key);
    bool learnKey (const juce::KeyPress& key);
    bool reloadKeyPressed (const juce::KeyPress& key);
    bool songWindowShortcut (const juce::KeyPress& key);
    bool editingKey (const juce::KeyPress& key);
    // While the project window shows, Escape closes it whatever key it was learned for.
    bool escapeClosesWindow (const juce::KeyPress& key) const;
    bool escapeKey();
    bool spaceKey();
    juce::Point<float> pointerOnPanel() const { return view.toPanel (reads.pointer()); }

    Parts parts;
    PressState& presses;
    WindowState& windows;
    PanelView& view;
    ProjectWindow& projectWindow;
    BarLinks bar;
    PressLinks pressLinks;
    WindowLinks windowLinks;
    KeyReads reads;
    ComputerPiano computerPiano;
    PadKeys padKeys;
};
} // namespace tarvo::ui::panel
