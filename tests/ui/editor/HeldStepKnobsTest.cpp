// A step held by a learned key or a learned MIDI command, as a click holds it:
// knob moves made meanwhile (the pointer's drag, a learned controller) write
// locks on that step, and the release then leaves the step as it is. Keys are
// read as Linux delivers them, held ones repeating.
#include "ui/bar/BarLearnMenu.h"
#include "ui/editor/EditorTestAccess.h"

#include <gtest/gtest.h>

using namespace tarvo;

namespace
{
constexpr int kKnob = 1;  // knob 2
constexpr int kPad = 4;   // "step5"
constexpr int kTrack = 2; // the selected track
constexpr int kLetter = 'v';
const auto kLeft = juce::ModifierKeys (juce::ModifierKeys::leftButtonModifier);

// What holds the step, and what turns the knob.
enum class Hold { key, note, controller };
enum class Turn { pointer, controller };

struct HoldRoad
{
    const char* name;
    Hold hold;
};
const HoldRoad kHoldRoads[] = { { "the learned key V", Hold::key },
                                { "a learned MIDI note", Hold::note },
                                { "a learned controller as a command", Hold::controller } };

struct TurnRoad
{
    const char* name;
    Turn turn;
};
const TurnRoad kTurnRoads[] = { { "the pointer's drag", Turn::pointer }, { "a learned knob controller", Turn::controller } };

// An editor with V learned as STEP 5, step 5 of track 3 on, and knob controllers acting at once.
struct StepKeyRig : test::EditorRig
{
    test::LinuxKeys keys { *editor, editor->getTopBar() };

    StepKeyRig()
    {
        ui::BarLearnMenu::apply (processor.getMidiLearn(), ui::BarLearnMenu::kLearnKey, "step5", "STEP 5");
        keys.typeOn (kLetter);
        processor.getMidiLearn().pickupRecords().setSwitch (false);
        processor.getLive().selectedTrack.store (kTrack);
        step().trig = 1;
    }

    seq::Step& step() { return processor.getPatterns().current().tracks[kTrack].steps[kPad]; }
    int lockIndex() { return processor.getKnobs().definition (kKnob).lockIndex; }
    float knobParameter()
    {
        return processor.getParameterTree().getParameter (processor.getKnobs().paramIdFor (kKnob, kTrack))->getValue();
    }
    int heldPad() { return editor->parts().presses().heldPad(); }

    void hold (Hold h, bool down)
    {
        if (h == Hold::key)
            down ? (void) keys.press (kLetter, {}, (juce::juce_wchar) kLetter) : keys.release (kLetter);
        else if (h == Hold::note)
            editor->midiCommand ("step5", down ? MidiGesture::press : MidiGesture::release, down ? 100 : 0);
        else
            editor->midiCommand ("step5", MidiGesture::continuous, down ? 127 : 0);
    }
    // X11 repeats a held key: each repeat comes as a change of the keys down and a press.
    void repeat (Hold h)
    {
        if (h == Hold::key)
            keys.press (kLetter, {}, (juce::juce_wchar) kLetter);
    }

    juce::MouseEvent event (juce::Point<float> pos)
    {
        const auto time = juce::Time::getCurrentTime();
        auto& e = *editor;
        return { juce::Desktop::getInstance().getMainMouseSource(), pos, kLeft, 1.0f, 0.0f, 0.0f, 0.0f, 0.0f, &e, &e,
                 time, pos, time, 1, false };
    }
    juce::Point<float> knobCentre()
    {
        return ui::p2::find ("data2")->bounds().toFloat().getCentre() * editor->panelScale()
               + editor->panelBounds().getPosition().toFloat();
    }
    juce::Point<float> controlCentre (const char* id)
    {
        return ui::p2::find (id)->bounds().toFloat().getCentre() * editor->panelScale()
               + editor->panelBounds().getPosition().toFloat();
    }
    // Knob 2 turned to its top while the hold repeats: the pointer drags it up in two
    // strokes of 90 pixels, or a controller sends 127.
    void turn (Turn t, Hold h)
    {
        if (t == Turn::controller)
        {
            processor.getMidiInput().pendingKnobCc[(size_t) kKnob].store (127);
            processor.getMidiLearn().applyPendingKnobs();
            return repeat (h);
        }
        const auto at = ui::p2::find ("data2")->bounds().toFloat().getCentre() * editor->panelScale()
                        + editor->panelBounds().getPosition().toFloat();
        for (int stroke = 0; stroke < 2; ++stroke)
        {
            editor->mouseDown (event (at));
            for (int y = 30; y <= 90; y += 30)
            {
                repeat (h);
                editor->mouseDrag (event (at.translated (0, (float) -y)));
            }
            editor->mouseUp (event (at.translated (0, -90)));
        }
    }
};
} // namespace

// Press, knob moves, release: a lock with the knob's index on the held step,
// whose trig stays; the knob's parameter is not changed.
TEST (HeldStepKnobs, AStepHeldByALearnedKeyOrMidiCommandTakesTheKnobsLocks)
{
    for (const auto& h : kHoldRoads)
        for (const auto& t : kTurnRoads)
        {
            SCOPED_TRACE (juce::String (h.name) + " holding, " + t.name + " turning");
            StepKeyRig rig;
            const float before = rig.knobParameter();
            rig.hold (h.hold, true);
            ASSERT_EQ (rig.heldPad(), kPad);
            rig.turn (t.turn, h.hold);
            EXPECT_EQ (rig.heldPad(), kPad) << "the step is held until its key or note goes up";
            rig.hold (h.hold, false);
            EXPECT_EQ (rig.heldPad(), -1);
            EXPECT_EQ (rig.step().trig, 1) << "the release toggled the step";
            const float* lock = rig.step().lockFor (rig.lockIndex());
            ASSERT_NE (lock, nullptr) << "no lock on the held step";
            EXPECT_EQ (*lock, 1.0f);
            EXPECT_EQ (rig.knobParameter(), before) << "the knob moved its parameter, not the step's lock";
        }
}

// A short tap with no knob move toggles the step, as a click does; a held key's repeats
// do not toggle it again.
TEST (HeldStepKnobs, ATapOfTheKeyOrNoteTogglesTheStepOnce)
{
    for (const auto& h : kHoldRoads)
    {
        SCOPED_TRACE (h.name);
        StepKeyRig rig;
        rig.hold (h.hold, true);
        rig.repeat (h.hold);
        rig.repeat (h.hold);
        EXPECT_EQ (rig.step().trig, 1) << "toggled before the release";
        rig.hold (h.hold, false);
        EXPECT_EQ (rig.step().trig, 0);
        rig.hold (h.hold, true);
        rig.hold (h.hold, false);
        EXPECT_EQ (rig.step().trig, 1);
    }
}

// Key V and a MIDI note both learned as STEP 5, pressed and released in every order
// around a knob's turn: the pad stays held while either holds it, and the last release
// leaves the lock and the trig as the turn made them.
TEST (HeldStepKnobs, AStepHeldByItsKeyAndItsNoteTogetherKeepsItsLockInEveryOrder)
{
    struct Order
    {
        const char* name;
        Hold first, second;
        bool turnBetween; // the knob turns between the two presses, else after both
        Hold firstUp;
    };
    const Order orders[] = {
        { "V, turn, note; V up first", Hold::key, Hold::note, true, Hold::key },
        { "V, turn, note; note up first", Hold::key, Hold::note, true, Hold::note },
        { "V, note, turn; V up first", Hold::key, Hold::note, false, Hold::key },
        { "note, turn, V; note up first", Hold::note, Hold::key, true, Hold::note },
        { "note, V, turn; V up first", Hold::note, Hold::key, false, Hold::key },
    };
    for (const auto& o : orders)
    {
        SCOPED_TRACE (o.name);
        StepKeyRig rig;
        rig.hold (o.first, true);
        if (o.turnBetween)
            rig.turn (Turn::pointer, o.first);
        rig.hold (o.second, true);
        if (! o.turnBetween)
            rig.turn (Turn::pointer, o.second);
        rig.hold (o.firstUp, false);
        EXPECT_EQ (rig.heldPad(), kPad) << "the other hand still holds step 5";
        rig.hold (o.firstUp == Hold::key ? Hold::note : Hold::key, false);
        EXPECT_EQ (rig.heldPad(), -1);
        EXPECT_EQ (rig.step().trig, 1) << "a release toggled the step";
        const float* lock = rig.step().lockFor (rig.lockIndex());
        ASSERT_NE (lock, nullptr) << "the lock is gone";
        EXPECT_EQ (*lock, 1.0f);
    }
}

// The key or note let go while the pointer's drag goes on: the lock keeps the first half
// of the drag, and the rest moves the knob's own value from where it was, not by the whole drag.
TEST (HeldStepKnobs, AHoldEndedDuringADragLeavesTheKnobToMoveFromWhereItIs)
{
    for (const auto& h : kHoldRoads)
    {
        SCOPED_TRACE (h.name);
        StepKeyRig rig;
        rig.processor.getParameterTree().getParameter (rig.processor.getKnobs().paramIdFor (kKnob, kTrack))->setValueNotifyingHost (0.2f);
        const float before = rig.knobParameter();
        const auto at = rig.knobCentre();
        rig.hold (h.hold, true);
        rig.editor->mouseDown (rig.event (at));
        rig.editor->mouseDrag (rig.event (at.translated (0, -45)));
        rig.hold (h.hold, false);
        EXPECT_EQ (rig.heldPad(), -1);
        rig.editor->mouseDrag (rig.event (at.translated (0, -90)));
        rig.editor->mouseUp (rig.event (at.translated (0, -90)));
        const float* lock = rig.step().lockFor (rig.lockIndex());
        ASSERT_NE (lock, nullptr) << "no lock of the first half";
        EXPECT_NEAR (*lock, before + 0.25f, 1.0e-3f);
        EXPECT_NEAR (rig.knobParameter(), before + 0.25f, 1.0e-3f) << "the knob jumped by the whole drag";
        EXPECT_EQ (rig.step().trig, 1);
    }
}

// FILL held by the pointer: a learned key or note tapping a step ends only its own press.
TEST (HeldStepKnobs, ACommandsTapLeavesFillHeldByThePointer)
{
    for (const auto& h : kHoldRoads)
    {
        SCOPED_TRACE (h.name);
        StepKeyRig rig;
        auto& fill = rig.processor.getSequencer().fill;
        const auto at = rig.controlCentre ("fillBtn");
        rig.editor->mouseDown (rig.event (at));
        ASSERT_TRUE (fill.load());
        rig.hold (h.hold, true);
        rig.hold (h.hold, false);
        EXPECT_TRUE (fill.load()) << "the command's release ended the pointer's FILL";
        EXPECT_EQ (rig.step().trig, 0) << "the tap toggles its step";
        rig.editor->mouseUp (rig.event (at));
        EXPECT_FALSE (fill.load());
    }
}

// A window that takes the keyboard focus at a click (a host's window around the editor's):
// the focus lost as the pointer takes the knob ends no hold, and the drag writes the lock.
// A learned key let go while another window had the keys ends its hold at the next tick.
TEST (HeldStepKnobs, AFocusLostAtTheClickLeavesTheHoldToItsOwnRelease)
{
    for (const auto& h : kHoldRoads)
    {
        SCOPED_TRACE (h.name);
        StepKeyRig rig;
        rig.hold (h.hold, true);
        rig.editor->focusLost (juce::Component::focusChangedByMouseClick);
        rig.turn (Turn::pointer, h.hold);
        const float* lock = rig.step().lockFor (rig.lockIndex());
        ASSERT_NE (lock, nullptr) << "no lock on the held step";
        EXPECT_EQ (*lock, 1.0f);
        rig.editor->focusLost (juce::Component::focusChangedDirectly);
        if (h.hold == Hold::key)
            rig.keys.held.clear(); // let go where the editor does not see it
        else
            rig.hold (h.hold, false);
        rig.ticks (1);
        EXPECT_EQ (rig.heldPad(), -1);
        EXPECT_EQ (rig.step().trig, 1);
    }
}
