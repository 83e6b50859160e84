#pragma once

#include "editing/MidiLearn.h"
#include "editing/PanelState.h"
#include "editing/PatternEditing.h"
#include "editing/PitchEditing.h"
#include "editing/SongEditing.h"
#include "engine/SongModel.h"
#include "engine/LiveRequests.h"
#include "engine/MidiInput.h"
#include "engine/PatternBank.h"
#include "engine/Sequencer.h"
#include "ui/editor/ModeButtons.h"
#include "ui/editor/PanelArrows.h"
#include "ui/editor/PanelControls.h"
#include "ui/editor/PanelView.h"
#include "ui/editor/PatternButtons.h"
#include "ui/editor/PressState.h"
#include "ui/editor/StepPads.h"
#include "ui/editor/WindowState.h"

#include <functional>
#include <vector>

namespace tarvo::ui::panel
{
// The press road: every press and release of the panel, real or simulated,
// goes through press and release; the place of the press decides who takes
// it: the LCD's windows, a learn click, the song cells, a context click, the
// page LEDs, the LCD's zones and knobs, then the control under the pointer.
// Message thread.
class PressRoad
{
public:
    // The parts of the panel a press on a control reaches.
    struct Controls
    {
        StepPads& pads;
        PatternButtons& patternButtons;
        ModeButtons& modeButtons;
        PanelArrows& arrows;
    };

    // What the road asks of the editor and its other parts.
    struct Links
    {
        // A left click at a panel point as the pointer makes it, and a hand's press or release of a top-bar id.
        std::function<juce::MouseEvent (juce::Point<float> panelPoint)> clickAt;
        std::function<void (const juce::String& id, const Hand& hand, bool down)> barPress;
        // The presses taken before the controls: learning, context clicks and the LCD's zones.
        std::function<void (juce::Point<float>)> learnClick;
        std::function<bool (const juce::MouseEvent&, juce::Point<float>)> contextStep, windowZonePress;
        std::function<bool (const juce::MouseEvent&, juce::Point<float>, bool context)> lcdZonePress;
        // The song and kit windows: their zones, the song cursor's move, column and row.
        std::function<bool (const juce::MouseEvent&, juce::Point<float>)> songCellPress, kitZonePress;
        std::function<void (int rows)> songMove;
        std::function<seq::SongField()> songColumn;
        std::function<int()> songRow;
        // The knobs: the LCD knob zone under a point, a knob's press and the release of every knob gesture.
        std::function<int (juce::Point<float>)> lcdKnobAt;
        std::function<void (const juce::MouseEvent&)> pressKnob;
        std::function<void()> releaseKnobGestures;
        std::function<void()> backToSteps;
        // The computer-keyboard piano: the note of the held keys (-1 none), and letting go of them.
        std::function<int()> heldPianoNote;
        std::function<void()> dropPianoKeys;
    };

    PressRoad (MidiLearn& learn, LiveRequests& live, PanelState& panel, PatternBank& bank, PatternEditing& editing,
               SongEditing& songEditing, PitchEditing& pitch, MidiInput& midi, seq::Sequencer& sequencer,
               PressState& presses, WindowState& windows, PanelView& view, Controls controls);
    void setLinks (Links l) { links = std::move (l); }

    // The pointer's press and release, in component pixels. The release lets go
    // of every pointer gesture, and of what the pointer holds.
    void press (const juce::MouseEvent& e);
    void release (const juce::MouseEvent& e);
    // Whether the pointer's button is down on the panel, and its release where the
    // window never sent it (the devices say the button is up).
    bool pointerHeld() const noexcept { return pointerDown; }
    void releasePointer();
    // A hand's press or release of a command id: a control's id is pressed at its
    // centre; "bar:" ids go to the top bar; an id that names nothing does nothing.
    // What the press holds (a step pad, FILL) stays held until that hand's release.
    void pressCommand (const juce::String& id, const Hand& hand, bool down);
    // The same by the id's own hand (a learned MIDI command).
    void pressCommand (const juce::String& id, bool down) { pressCommand (id, Hand::midi (id), down); }
    // The editor's end lets go of every hand: FILL, the held step and held keys.
    void releaseHeldInputs();
    // The controls shown pressed, one per hand pressing; the last one pressed, empty for none.
    juce::StringArray pressedIds() const;
    juce::String pressedId() const { return shownPresses.empty() ? juce::String() : shownPresses.back().id; }

private:
    // The control that shows a press at a panel point: a button, track cell or step pad; null for none.
    static const p2::Control* pressShownAt (juce::Point<float> panelPoint);
    // The presses that the LCD windows take before anything else; true when taken.
    bool pressLcdWindow (const juce::MouseEvent& e, juce::Point<float> p);
    // The step-page and knob-page LEDs; true when one took the press.
    bool pressPageLeds (juce::Point<float> p);
    // The presses that depend on the pointer's place on the LCD; true when taken.
    bool pressLcd (const juce::MouseEvent& e, juce::Point<float> p, bool context);
    // The press on a control by its id.
    void dispatchPress (const juce::String& id, const juce::MouseEvent& e);
    // The song window's FUNCTION + REC, PLAY, STOP and its mutes column; true when taken.
    bool pressInSongWindow (const juce::String& id);
    // The knobs, the pattern keys and the button tables.
    void pressButton (const juce::String& id, const juce::MouseEvent& e);
    // A control shown pressed by a hand.
    struct ShownPress
    {
        Hand hand;
        juce::String id;
    };

    // The pointer's release and a command's.
    void letGoOfPointer (const Hand& hand);
    void releaseCommand (const Hand& hand);
    // What a hand's release ends: FILL and the held pad as far as it holds them, and its press display.
    void endPress (const Hand& hand);
    // Shows a hand's press of a control, or none; ends the display of a hand's press.
    void showPress (const Hand& hand, const p2::Control* shown);
    void endShownPress (const Hand& hand);
    // The release of a held step pad: toggle, pitch or nothing.
    void releaseHeldStep();

    MidiLearn& learn;
    LiveRequests& live;
    PanelState& panel;
    PatternBank& bank;
    PatternEditing& editing;
    SongEditing& songEditing;
    PitchEditing& pitch;
    MidiInput& midi;
    seq::Sequencer& sequencer;
    PressState& presses;
    WindowState& windows;
    PanelView& view;
    Controls controls;
    Links links;
    std::vector<ShownPress> shownPresses; // one per hand at most
    Hand pointerHand;
    bool pointerDown = false; // the pointer's button is down on the panel
};
} // namespace tarvo::ui::panel
