// Learned MIDI commands on the editor: presses paired with releases, controllers
// crossing 64, "bar:" commands and the "wheel" as a relative encoder.
#include "EditorTestAccess.h"
#include "ui/editor/SkinEditor.h"

#include <gtest/gtest.h>

using tarvo::MidiGesture;
using tarvo::test::EditorRig;
using tarvo::ui::panel::EditorTestAccess;

// A learned note or controller on "step3", with another command pressing "stop" in
// between: each event and the control shown pressed after it. A release ends only
// its own press.
TEST (MidiCommands, LearnedPressesArePairedWithTheirReleases)
{
    EditorRig rig;
    auto& e = *rig.editor;
    // The loop tests for this value before it casts a row's gesture to MidiGesture, so a kPointer
    // row never reaches midiCommand.
    constexpr int kPointer = -1; // another command presses "stop"
    const auto press = (int) MidiGesture::press, release = (int) MidiGesture::release,
               controller = (int) MidiGesture::continuous;
    const struct
    {
        int gesture, value;
        const char* pressed;
        const char* why;
    } events[] = {
        { press, 100, "step3", "a note-on presses" },
        { release, 0, "", "its note-off releases" },
        { kPointer, 0, "stop", "" },
        { release, 0, "stop", "a release without a press does nothing" },
        { press, 90, "step3", "" },
        { kPointer, 0, "stop", "" },
        { press, 90, "stop", "a second note-on while held is ignored" },
        { release, 0, "stop", "one note-off releases its own press, not the later one" },
        { controller, 0, "stop", "" },
        { controller, 63, "stop", "below 64 presses nothing" },
        { controller, 64, "step3", "crossing to 64 presses" },
        { kPointer, 0, "stop", "" },
        { controller, 127, "stop", "above 64 while held presses nothing again" },
        { controller, 63, "stop", "falling below 64 releases its own press" },
        { controller, 10, "stop", "" },
        { controller, 100, "step3", "" },
    };
    // The rows share one rig and build on each other, so their order is part of the test. The
    // second release row, for example, expects "stop" only because the row before it pressed
    // "stop" and nothing has released it since.
    for (const auto& ev : events)
    {
        if (ev.gesture == kPointer)
            e.parts().inputs().pressRoad().pressCommand ("stop", true);
        else
            e.midiCommand ("step3", (MidiGesture) ev.gesture, ev.value);
        // The press road shows one id at a time. Pressing "stop" while "step3" is held replaces
        // the id shown but not the memory that the learned press is down, which is why the next
        // note-on is ignored and its release leaves "stop" in place.
        EXPECT_EQ (e.parts().inputs().pressRoad().pressedId(), ev.pressed) << ev.why << " (gesture " << ev.gesture << ", value " << ev.value << ")";
    }
}

TEST (MidiCommands, BarCommandsGoToTheBarOnEveryGesture)
{
    // One rig serves both commands. "bar:fill" is pressed and released first, so FILL is off again
    // before the controller presses "bar:all".
    EditorRig rig;
    auto& e = *rig.editor;
    auto& fill = rig.processor.getSequencer().fill;
    e.midiCommand ("bar:fill", MidiGesture::press, 100);
    EXPECT_TRUE (fill.load()) << "FILL is held by the press";
    e.midiCommand ("bar:fill", MidiGesture::release, 0);
    EXPECT_FALSE (fill.load()) << "and ends with the release";
    e.midiCommand ("bar:all", MidiGesture::continuous, 64);
    EXPECT_TRUE (rig.processor.getPanel().allTracks.load()) << "a controller presses the bar's ALL";
    // No bar command may leave an id on the press road, so the panel shows no control pressed
    // although the bar's ALL was switched on.
    EXPECT_EQ (e.parts().inputs().pressRoad().pressedId(), "");
}

// The wheel reads a two's-complement relative encoder: 1..63 forward, 65..127
// back by 128 minus the value (127 one step, 65 sixty-three), 64 nothing.
TEST (MidiCommands, TheWheelTurnsTheTempoAsARelativeEncoder)
{
    const struct
    {
        int value;
        float steps;
    } cases[] = { { 1, 1 }, { 5, 5 }, { 63, 63 }, { 64, 0 }, { 65, -63 }, { 120, -8 }, { 127, -1 } };
    for (const auto& c : cases)
    {
        // A new rig for each value keeps the turns from adding up, so each row is measured from
        // 120 BPM. The table then reaches from 57 (65 is 63 steps back) to 183 (63 steps forward).
        EditorRig rig;
        rig.set (tarvo::ParamIds::seqBpm, 120.0f);
        const auto* bpm = rig.processor.getParameterTree().getRawParameterValue (tarvo::ParamIds::seqBpm);
        rig.editor->midiCommand ("wheel", MidiGesture::continuous, c.value);
        EXPECT_NEAR (bpm->load(), 120.0f + c.steps, 0.011f) << c.value;
        // The note-on carries the same number as the controller did. If notes were read as wheel
        // steps, value 5 would take the tempo on from 125 to 130 and the second check would catch
        // it.
        rig.editor->midiCommand ("wheel", MidiGesture::press, c.value);
        rig.editor->midiCommand ("wheel", MidiGesture::release, 0);
        EXPECT_NEAR (bpm->load(), 120.0f + c.steps, 0.011f) << "only controllers turn the wheel";
    }
}

TEST (MidiCommands, TheWheelTurnsTheSwingWhileSwingIsArmedAndStopsAtTheRange)
{
    EditorRig rig;
    // With swing armed the same "wheel" command writes the swing parameter, where the test above,
    // which does not arm it, sees the tempo move.
    EditorTestAccess::setSwing (*rig.editor, true);
    rig.set (tarvo::ParamIds::seqSwing, 60.0f);
    const auto* swing = rig.processor.getParameterTree().getRawParameterValue (tarvo::ParamIds::seqSwing);
    rig.editor->midiCommand ("wheel", MidiGesture::continuous, 3);
    // Three steps add 1.5, so one encoder step is worth 0.5 of swing.
    EXPECT_NEAR (swing->load(), 61.5f, 0.051f);
    // Value 65 means 63 steps back, or 31.5 of swing. From 61.5 that would land on 30, so the
    // result of 50 shows the lower end of the range holding.
    rig.editor->midiCommand ("wheel", MidiGesture::continuous, 65);
    EXPECT_NEAR (swing->load(), 50.0f, 0.051f) << "clamped to the range";
}
