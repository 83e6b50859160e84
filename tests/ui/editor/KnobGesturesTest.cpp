// The panel's continuous controls on a real processor: knob drags (180 px full
// scale), double-clicks, the LCD knob zones, step painting, song drags, the
// three wheel accumulators, hover, and knob controllers with the editor open.
#include "machines/MachineRegistry.h"
#include "machines/ParamIds.h"
#include "ui/editor/EditorTestAccess.h"

#include <gtest/gtest.h>


using namespace tarvo;
using tarvo::ui::panel::SkinEditor;
using tarvo::ui::panel::EditorTestAccess;

namespace
{
// Zero-based, so index 4 pairs with the panel control "data5" that the tests press.
constexpr int kCutoffKnob = 4; // TFX page "FLTF", lock 9
const auto kLeft = juce::ModifierKeys (juce::ModifierKeys::leftButtonModifier);

// Each test gets a fresh processor and editor. Mouse helpers call the editor's handlers directly
// with made-up events, while `access` sets held pads, selections and open windows without a press.
// Results are read back from the processor's parameters, patterns and song, or from the editor's
// message line.
class KnobGestures : public ::testing::Test
{
protected:
    // Declaration order matters: the references below bind to objects made just before them, and
    // destruction runs in reverse, so the editor goes before the processor it works on.
    std::unique_ptr<TarvoAudioProcessor> owner = std::make_unique<TarvoAudioProcessor>();
    TarvoAudioProcessor& p = *owner;
    // createEditor() hands over a raw pointer that this unique_ptr must own. The cast is
    // unchecked, so the processor has to return a SkinEditor here.
    std::unique_ptr<SkinEditor> editor { static_cast<SkinEditor*> (p.createEditor()) };
    SkinEditor& e = *editor;
    EditorTestAccess access { e };
    ui::panel::KnobValues& values = e.parts().inputs().knobValues();
    ui::panel::KnobGestures& gestures = e.parts().inputs().knobGestures();

    // On track page 1, knob 4 drives s1_cutoff and knob 2 drives s1_eqf; the drag tests depend on
    // that mapping.
    KnobGestures() { p.getPanel().trackPage.store (1); }

    // The id must exist in the tree, because the pointer is dereferenced without a check. Values
    // read and written through it are normalised, 0 to 1.
    juce::RangedAudioParameter& param (const juce::String& id) { return *p.getParameterTree().getParameter (id); }
    float value (const juce::String& id) { return param (id).getValue(); }
    seq::Track& track (int t) { return p.getPatterns().current().tracks[t]; }

    // Component position of a panel point, and of a control's centre.
    juce::Point<float> component (juce::Point<float> panel) const
    {
        // Scaling comes before the offset because the panel's position is already in component
        // pixels. Offsets a test adds to the result are therefore pixels, not panel units.
        return panel * e.panelScale() + e.panelBounds().getPosition().toFloat();
    }
    juce::Point<float> at (const char* id) const
    {
        return component (ui::p2::find (id)->bounds().toFloat().getCentre());
    }

    // The mouse-down position and time are the event's own, so an event carries no drag distance.
    // A movement can be measured only against an earlier press() or a start set by the test.
    juce::MouseEvent event (juce::Point<float> pos, juce::ModifierKeys mods = kLeft, int clicks = 1)
    {
        const auto now = juce::Time::getCurrentTime();
        return { juce::Desktop::getInstance().getMainMouseSource(), pos, mods, 1.0f, 0.0f, 0.0f, 0.0f, 0.0f, &e, &e,
                 now, pos, now, clicks, false };
    }

    void press (juce::Point<float> pos, juce::ModifierKeys mods = kLeft) { e.mouseDown (event (pos, mods)); }
    void drag (juce::Point<float> pos, juce::ModifierKeys mods = kLeft) { e.mouseDrag (event (pos, mods)); }
    void release (juce::Point<float> pos) { e.mouseUp (event (pos)); }
    void wheel (juce::Point<float> pos, float deltaY)
    {
        // The empty braces zero the horizontal delta and the flags, leaving deltaY as the sole
        // input.
        juce::MouseWheelDetails w {};
        w.deltaY = deltaY;
        e.mouseWheelMove (event (pos), w);
    }

    // Takes a zero-based knob and a controller value from 0 to 127. The value is parked in the
    // pending slot and applied at once on the test's thread, so the effect can be checked on the
    // next line.
    void controller (int knob, int value)
    {
        p.getMidiInput().pendingKnobCc[(size_t) knob].store (value);
        p.getMidiLearn().applyPendingKnobs();
    }
};
} // namespace

TEST_F (KnobGestures, A180PixelDragTurnsAKnobOverItsRangeAndADoubleClickResetsIt)
{
    // Starting at 0 makes the expected values plain fractions of the 180 px scale: 90 / 180 = 0.5
    // and 180 / 180 = 1. Up is negative y.
    param ("s1_cutoff").setValueNotifyingHost (0.0f);
    const auto knob = at ("data5");
    press (knob);
    EXPECT_TRUE (gestures.knobDragged (kCutoffKnob));
    EXPECT_FALSE (gestures.knobDragged (0));
    drag (knob.translated (0, -90));
    EXPECT_NEAR (value ("s1_cutoff"), 0.5f, 1e-6f);
    drag (knob.translated (0, -180));
    EXPECT_EQ (value ("s1_cutoff"), 1.0f);
    drag (knob.translated (0, -260));
    EXPECT_EQ (value ("s1_cutoff"), 1.0f) << "further stays at the top";
    release (knob);
    EXPECT_FALSE (gestures.knobDragged (kCutoffKnob));

    e.mouseDoubleClick (event (knob, kLeft, 2));
    EXPECT_NEAR (value ("s1_cutoff"), param ("s1_cutoff").getDefaultValue(), 1e-6f);

    // The same scale holds for these two knobs from a start other than zero: 0.1 + 36 / 180 = 0.3,
    // so a drag adds to the value found at the press.
    for (const char* id : { "master", "level" })
    {
        SCOPED_TRACE (id);
        const auto paramId = juce::String (id) == "master" ? juce::String (ParamIds::masterGain) : ParamIds::level (0);
        param (paramId).setValueNotifyingHost (0.1f);
        press (at (id));
        drag (at (id).translated (0, -36));
        EXPECT_NEAR (value (paramId), 0.3f, 1e-3f);
        release (at (id));
        e.mouseDoubleClick (event (at (id), kLeft, 2));
        EXPECT_NEAR (value (paramId), param (paramId).getDefaultValue(), 1e-6f);
    }
}

TEST_F (KnobGestures, LcdKnobZonesTakePointsThreeUnitsAroundThem)
{
    // `zones` is a copy, so the edits below count only after setZones() stores them back.
    auto zones = e.parts().lcd().mainPage().zones();
    zones.knobs[2] = { 300.0f, 200.0f, 20.0f, 20.0f };
    zones.knobs[5] = { 300.0f, 200.0f, 0.0f, 20.0f }; // empty: never hit
    e.parts().lcd().mainPage().setZones (zones);
    struct Case
    {
        float x, y;
        int zone;
    };
    // Knob 2's box spans 300 to 320 by 200 to 220; three units more on each side give 297 to 323
    // by 197 to 223. The low edges belong to it and the high edges do not: 297 hits, 323 misses,
    // 322.9 hits.
    const Case kCases[] = { { 297.0f, 197.0f, 2 }, { 296.9f, 210.0f, -1 }, { 322.9f, 222.9f, 2 },
                            { 323.0f, 210.0f, -1 }, { 310.0f, 223.0f, -1 }, { 100.0f, 100.0f, -1 } };
    for (const auto& c : kCases)
    {
        EXPECT_EQ (values.lcdKnobAt ({ c.x, c.y }), c.zone) << c.x << "," << c.y;
        EXPECT_EQ (e.parts().lcd().mainPage().knobZoneAt ({ c.x, c.y }), c.zone) << c.x << "," << c.y;
    }

    // A drag on the zone turns its knob.
    p.getPanel().trackPage.store (1);
    param ("s1_eqf").setValueNotifyingHost (0.0f);
    // The point is the middle of knob 2's zone in panel units, converted because mouse events are
    // in component pixels. Dragging up 45 px then gives 45 / 180 = 0.25.
    const auto zone = component ({ 310.0f, 210.0f });
    press (zone);
    EXPECT_TRUE (gestures.knobDragged (2));
    drag (zone.translated (0, -45));
    EXPECT_NEAR (value ("s1_eqf"), 0.25f, 1e-5f);
    release (zone);
}

TEST_F (KnobGestures, CommandHeldWritesPatternLocksAndMasterEffectsSayTheyCannot)
{
    param ("s1_cutoff").setValueNotifyingHost (0.8f);
    const auto knob = at ("data5");
    // Both the press and the drag carry the command flag. Dragging down 36 px takes 0.8 - 36 / 180
    // = 0.6 into the lock of track 0, target 9, while the parameter stays at 0.8; from then on
    // knobValue() reports the lock.
    const auto command = kLeft.withFlags (juce::ModifierKeys::commandModifier);
    press (knob, command);
    EXPECT_NEAR (values.knobValue (kCutoffKnob), 0.8f, 1e-6f) << "no pattern lock yet: the parameter";
    drag (knob.translated (0, 36), command);
    EXPECT_NEAR (p.getKnobs().patternLock (0, 9), 0.6f, 1e-5f);
    EXPECT_NEAR (value ("s1_cutoff"), 0.8f, 1e-6f);
    EXPECT_NEAR (values.knobValue (kCutoffKnob), 0.6f, 1e-5f);
    release (knob);

    // Page 0 hands the data knobs to the master effects, which refuse a lock and show a message
    // instead.
    p.getPanel().masterFxPage.store (0);
    press (at ("data1"), command);
    drag (at ("data1").translated (0, -18), command);
    EXPECT_EQ (e.messageText(), juce::String ("MASTER FX: NO PATTERN LOCK"));
    EXPECT_EQ (e.messageTicksLeft(), 15 + 4 * 15 + 15) << "its 26 characters scroll through the line, longer than 40 ticks";
    release (at ("data1"));
}

TEST_F (KnobGestures, KnobMovesOnAHeldSelectionWriteStepLocks)
{
    // Fills step 3 with targets 0 to kStepLocks - 1, leaving no room for another. Target 9 must
    // lie outside that range, or the write below would find an existing lock and not be refused.
    track (0).steps[3].lockCount = 0;
    for (int target = 0; target < seq::kStepLocks; ++target)
        track (0).steps[3].setLock (target, 0.5f);
    access.press().setHeldPad (1);
    access.press().setSelectionActive (true);
    // One bit per step, counted from 0: steps 1, 3 and 5 are selected, and the held pad 1 is among
    // them.
    access.press().setSelectedSteps ((1u << 1) | (1u << 3) | (1u << 5));
    EXPECT_EQ (values.selectedPadCount(), 3);
    // One full step does not stop the rest: steps 1 and 5 receive their lock, and the message
    // reports the one that could not.
    values.setKnob (kCutoffKnob, 0.6f, true);
    EXPECT_EQ (e.messageText(), juce::String ("8 LOCKS MAX"));
    EXPECT_TRUE (access.press().heldStepLocked());
    EXPECT_NE (track (0).steps[1].lockFor (9), nullptr);
    EXPECT_NE (track (0).steps[5].lockFor (9), nullptr);
    EXPECT_EQ (track (0).steps[3].lockFor (9), nullptr);
    ASSERT_NE (values.heldStep(), nullptr);
    EXPECT_EQ (values.heldStep(), &track (0).steps[1]);
}

TEST_F (KnobGestures, ScaleWindowLengthKnobKeepsAThreeQuarterSpeed)
{
    // Speed index 4 is the one shown as 3/4X. Turning the length knob to its top must set 64 steps
    // and leave that index alone.
    p.getPatternEditing().setSpeed (0, 4);
    access.windows().setScaleOpen (true);
    values.setKnob (0, 1.0f, false);
    EXPECT_EQ (track (0).length, 64);
    EXPECT_EQ (track (0).speed, 4);
    EXPECT_EQ (e.messageText(), juce::String ("TRACK 1: 64 STEPS, SPEED 3/4X"));
    EXPECT_EQ (values.knobValue (2), -1.0f);
}

TEST_F (KnobGestures, DraggingFromAHeldPadPaintsStepsOnThenOff)
{
    // A length of 1 lets the test see painting extend the track: reaching step index 2 must raise
    // it to 3.
    track (0).length = 1;
    access.press().setHeldPad (0);
    drag (at ("step1"));
    EXPECT_EQ (track (0).steps[0].trig, 0) << "the held pad alone paints nothing";
    drag (at ("step2"));
    drag (at ("step3"));
    drag (at ("step1"));
    for (int s = 0; s < 3; ++s)
        EXPECT_EQ (track (0).steps[s].trig, 1) << s;
    EXPECT_EQ (track (0).length, 3);
    release (at ("step1"));

    // Gives one step its own velocity, micro and lock, to show what painting off removes: the trig
    // and the lock go, velocity and micro stay.
    track (0).steps[1].velocity = 0.3f;
    track (0).steps[1].micro = 5;
    track (0).steps[1].setLock (9, 0.2f);
    access.press().setHeldPad (0);
    // The held pad is set without a press, so the paint direction has to be given by hand too.
    access.press().setPaintOn (false);
    // The pointer goes straight to the second pad, yet step 0 must end up off as well: the held
    // pad is painted along with the others once the drag leaves it.
    drag (at ("step2"));
    drag (at ("step3"));
    for (int s = 0; s < 3; ++s)
    {
        EXPECT_EQ (track (0).steps[s].trig, 0) << s;
        EXPECT_EQ (track (0).steps[s].lockCount, 0) << s;
    }
    EXPECT_FLOAT_EQ (track (0).steps[1].velocity, 0.3f);
    EXPECT_EQ (track (0).steps[1].micro, 5);
    EXPECT_EQ (track (0).length, 3);
}

TEST_F (KnobGestures, SongDragStepsEveryThreePixelsOrTwelveWithAlt)
{
    p.getSongEditing().insertRow (0);
    // Looks the row up afresh on each call, so no reference is kept across edits of the song.
    const auto repetitions = [this] { return (int) p.getSong().song().rows[0].repetitions; };
    ASSERT_EQ (repetitions(), 1);
    access.windows().setSongOpen (true);
    e.parts().lcd().song().setCursor (0, 1); // repetitions
    // The drag starts at y = 100. At y = 93, 7 / 3 gives 2 whole steps, so 1 becomes 3; at y = 99
    // the total is 0 steps, so those 2 are taken back. Steps follow the whole distance from the
    // start, not each event.
    e.parts().inputs().windowSteps().setSongDrag (true, 100);
    e.mouseDrag (event ({ 10.0f, 93.0f }));
    EXPECT_EQ (repetitions(), 3) << "7 px: 2 steps";
    e.mouseDrag (event ({ 10.0f, 99.0f }));
    EXPECT_EQ (repetitions(), 1) << "moving back sends the steps down again";

    // Setting the drag again restarts the distance at y = 100. With alt, 11 px is short of a step
    // and 12 px makes one, so the count goes from 1 to 2.
    e.parts().inputs().windowSteps().setSongDrag (true, 100);
    e.mouseDrag (event ({ 10.0f, 89.0f }, kLeft.withFlags (juce::ModifierKeys::altModifier)));
    EXPECT_EQ (repetitions(), 1) << "alt: 11 px send nothing";
    e.mouseDrag (event ({ 10.0f, 88.0f }, kLeft.withFlags (juce::ModifierKeys::altModifier)));
    EXPECT_EQ (repetitions(), 2);
}

TEST_F (KnobGestures, WheelAccumulatorsOfTheMachineZoneTheWindowsAndTheSong)
{
    // The machine zone: turns below 0.1 in total change nothing until they add up.
    auto zones = e.parts().lcd().mainPage().zones();
    zones.machine = { 300.0f, 130.0f, 100.0f, 20.0f };
    e.parts().lcd().mainPage().setZones (zones);
    const auto zone = component ({ 350.0f, 140.0f });
    const int before = p.getMachines().requested (0);
    // Each turn of 0.06 is under the threshold, but the two add up to 0.12 and pass 0.1, so the
    // second one changes the machine.
    wheel (zone, -0.06f);
    EXPECT_EQ (p.getMachines().requested (0), before);
    wheel (zone, -0.06f);
    const int next = p.getMachines().requested (0);
    EXPECT_NE (next, before);
    EXPECT_TRUE (e.messageText().startsWith ("MACHINE: "));
    wheel (zone, 0.2f);
    EXPECT_EQ (p.getMachines().requested (0), before) << "wheel up: back to the previous machine";

    // The kit window over the display: five steps a wheel unit, reset on a turn the other way.
    access.windows().setKitOpen (true);
    const auto display = at ("display");
    // 0.3 x 5 = 1.5: one whole step is sent and 0.5 stays in the sum. The turn back adds -0.1 x 5
    // = -0.5 to a cleared sum; without the reset the result would be 0.
    wheel (display, 0.3f);
    EXPECT_NEAR (e.parts().inputs().windowSteps().windowWheelSum(), 0.5f, 1e-5f);
    wheel (display, -0.1f);
    EXPECT_NEAR (e.parts().inputs().windowSteps().windowWheelSum(), -0.5f, 1e-5f);
    wheel (zone, 0.0f);
    EXPECT_EQ (p.getMachines().requested (0), before) << "the machine zone rests while a window is open";
    access.windows().setKitOpen (false);

    // The song window: the wheel moves the cursor to its cell, then steps the field.
    p.getSongEditing().insertRow (0);
    access.windows().setSongOpen (true);
    // The two cells overlap from x = 270 to 290, and the one with row -1 is recorded first. At x =
    // 300 only the second matches, so the cursor goes to row 0, column 1.
    e.parts().lcd().song().record ({ -1, 2, { 270.0f, 140.0f, 20.0f, 10.0f } });
    e.parts().lcd().song().record ({ 0, 1, { 270.0f, 140.0f, 60.0f, 10.0f } });
    const auto cell = component ({ 300.0f, 145.0f });
    wheel (cell, 0.3f);
    EXPECT_EQ (e.parts().lcd().song().row(), 0);
    EXPECT_EQ (e.parts().lcd().song().column(), 1);
    EXPECT_EQ (p.getSong().song().rows[0].repetitions, 2);
    EXPECT_NEAR (e.parts().inputs().windowSteps().songWheelSum(), 0.5f, 1e-5f);
    // The 0.5 left over plus 0.1 x 5 makes exactly one more step, from 2 to 3 repetitions.
    wheel (cell, 0.1f);
    EXPECT_EQ (p.getSong().song().rows[0].repetitions, 3);
    // x = 275 lies in both cells. The rowless one is found first and stops the search; otherwise
    // this full wheel unit would add five repetitions.
    wheel (component ({ 275.0f, 145.0f }), 1.0f);
    EXPECT_EQ (p.getSong().song().rows[0].repetitions, 3) << "a cell without a row ends the search";
}

TEST_F (KnobGestures, HoverFollowsButtonsPadsAndCellsOnly)
{
    e.mouseMove (event (at ("step1")));
    EXPECT_EQ (e.parts().inputs().knobWheel().hoveredId(), juce::String ("step1"));
    // A data knob is not a hover target, and moving onto it must also clear the previous id rather
    // than leave "step1" lit.
    e.mouseMove (event (at ("data1")));
    EXPECT_TRUE (e.parts().inputs().knobWheel().hoveredId().isEmpty());
    e.mouseMove (event (at ("slot1")));
    EXPECT_EQ (e.parts().inputs().knobWheel().hoveredId(), juce::String ("slot1"));
    e.mouseExit (event (at ("slot1")));
    EXPECT_TRUE (e.parts().inputs().knobWheel().hoveredId().isEmpty());
}

TEST_F (KnobGestures, TempoTurnsByPixels)
{
    auto& bpm = param (ParamIds::seqBpm);
    bpm.setValueNotifyingHost (0.5f);
    // 22 px move the value by 0.1, so the full range takes 220 px. With the flag set, 140 px are
    // needed for the same 0.1, and a turn far past the end stops at 1.
    values.turnTempo (22.0f, false);
    EXPECT_NEAR (bpm.getValue(), 0.6f, 1e-4f);
    values.turnTempo (-140.0f, true);
    EXPECT_NEAR (bpm.getValue(), 0.5f, 1e-4f);
    values.turnTempo (1000.0f, false);
    EXPECT_EQ (bpm.getValue(), 1.0f);
}

// Knob controllers with the editor open take the editor's road.
TEST_F (KnobGestures, KnobControllersWithTheEditorOpen)
{
    // With pickup off, a controller value lands directly whatever the parameter holds. The
    // executor check matters because the rest is meant to run through the editor.
    p.getMidiLearn().pickupRecords().setSwitch (false);
    ASSERT_EQ (p.getMidiLearn().currentExecutor(), &e);

    // While a master effects page is open, knob 0 belongs to it, so s1_p1 must keep its 0.3.
    // Storing -1 afterwards gives the knobs back to the track page.
    p.getPanel().masterFxPage.store (0);
    param ("s1_p1").setValueNotifyingHost (0.3f);
    controller (0, 127);
    EXPECT_EQ (value ("mfx_del_time"), 1.0f);
    EXPECT_NEAR (value ("s1_p1"), 0.3f, 1e-6f);
    p.getPanel().masterFxPage.store (-1);

    p.getPanel().allTracks.store (true);
    controller (kCutoffKnob, 0);
    for (int t = 0; t < seq::kTracks; ++t)
        EXPECT_EQ (value (ParamIds::cutoff (t)), 0.0f) << t;
    p.getPanel().allTracks.store (false);

    // With a pad held, the controller writes a lock on that step instead of the parameter, so
    // s1_cutoff keeps the 0 left by the all-tracks write above.
    access.press().setHeldPad (2);
    controller (kCutoffKnob, 127);
    ASSERT_NE (track (0).steps[2].lockFor (9), nullptr);
    EXPECT_EQ (*track (0).steps[2].lockFor (9), 1.0f);
    EXPECT_TRUE (access.press().heldStepLocked());
    EXPECT_EQ (value ("s1_cutoff"), 0.0f);
}

TEST_F (KnobGestures, LevelMasterAndWheelCommandsWithTheEditorOpen)
{
    p.getMidiLearn().pickupRecords().setSwitch (false);
    e.midiCommand ("level", MidiGesture::continuous, 127);
    EXPECT_EQ (value (ParamIds::level (0)), 1.0f);
    e.midiCommand ("master", MidiGesture::continuous, 0);
    EXPECT_EQ (value (ParamIds::masterGain), 0.0f);
    e.midiCommand ("master", MidiGesture::press, 127);
    EXPECT_EQ (value (ParamIds::masterGain), 0.0f) << "a press does not move a continuous command";

    auto& bpm = param (ParamIds::seqBpm);
    const float before = bpm.convertFrom0to1 (bpm.getValue());
    // Relative values add up: 127 is -1, 64 is 0 and 3 is +3, so the tempo ends 2 above the start.
    // The checks convert to real tempo units because a step is 1 there, not a normalised fraction.
    e.midiCommand ("wheel", MidiGesture::continuous, 127); // a relative encoder: 127 is one step down
    EXPECT_NEAR (bpm.convertFrom0to1 (bpm.getValue()), before - 1.0f, 1e-3f);
    e.midiCommand ("wheel", MidiGesture::continuous, 64);
    EXPECT_NEAR (bpm.convertFrom0to1 (bpm.getValue()), before - 1.0f, 1e-3f);
    e.midiCommand ("wheel", MidiGesture::continuous, 3);
    EXPECT_NEAR (bpm.convertFrom0to1 (bpm.getValue()), before + 2.0f, 1e-3f);
}
