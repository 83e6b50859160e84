// The MIDI set-up in the undo history: while "MidiLearn.xml" governs it (a step takes it
// from the file), no change of it is a step and UNDO goes to the step before, keeping it;
// where the file does not govern, the set-up is a step UNDO takes back. No UNDO says it
// restored a step that changed nothing.
#include "tests/project/UndoSteps.h"
#include "tests/project/FileFixtures.h"

#include <gtest/gtest.h>

#include <thread>

using namespace tarvo;
using namespace tarvo::test;

namespace
{
constexpr const char* kLpd8 = "LPD8 (knobs CC 1-8)";

juce::String mappingValue (const juce::String& save, const juce::String& attribute)
{
    const auto document = juce::parseXML (save);
    const auto* mapping = document != nullptr ? document->getChildByName ("mapping") : nullptr;
    return mapping != nullptr ? mapping->getStringAttribute (attribute) : juce::String();
}

// A MIDI message through the audio thread, then the tick that takes what it left.
void playMidi (ProcessorRig& rig, const juce::MidiMessage& message)
{
    juce::MidiBuffer midi;
    midi.addEvent (message, 0);
    rig.block (ProcessorRig::kBlock, midi);
    rig.tick();
}

void playNote (ProcessorRig& rig, int note)
{
    playMidi (rig, juce::MidiMessage::noteOn (1, note, (juce::uint8) 100));
}

void hostLoadsNote2 (ProcessorRig& rig, int note)
{
    juce::MemoryBlock now;
    rig.p.getStateInformation (now);
    const auto changed = editedState (now, [note] (juce::XmlElement& d) { d.getChildByName ("mapping")->setAttribute ("note2", note); });
    rig.p.setStateInformation (changed.getData(), (int) changed.getSize());
}

// A road that changes the MIDI set-up, and the mapping attribute it sets. `fileWins`: the
// change comes from a loaded document, which a governing file overrides.
struct SetupRoad
{
    const char* name;
    const char* attribute;
    const char* value;
    bool fileWins;
    std::function<void (ProcessorRig&)> change;
};

const SetupRoad kSetupRoads[] = {
    { "the pad base learned from a note", "padbase", "48", false,
      [] (ProcessorRig& rig) {
          rig.p.getMidiInput().padBaseLearn.store (true);
          playNote (rig, 48);
      } },
    { "the reload note learned", "reloadnote", "50", false,
      [] (ProcessorRig& rig) {
          rig.p.getMidiInput().learnFlags.store (1);
          playNote (rig, 50);
      } },
    { "the reload key set", "reloadkey", "82", false, [] (ProcessorRig& rig) { rig.p.getPresetLoading().setReloadKey ('R'); } },
    { "a pad's note learned", "note2", "70", false,
      [] (ProcessorRig& rig) {
          rig.p.getMidiInput().padNoteLearn.store (2);
          playNote (rig, 70);
      } },
    { "a knob's controller set", "cc0", "90", false, [] (ProcessorRig& rig) { rig.p.getMidiLearn().setKnobCc (0, 90); } },
    { "a pad's key set", "key3", "80", false,
      [] (ProcessorRig& rig) {
          rig.p.getMidiLearn().setPadKey (3, 'P');
          rig.p.getState().writeMapping();
      } },
    { "a profile loaded", "cc0", "1", false, [] (ProcessorRig& rig) { ASSERT_TRUE (rig.p.getMidiProfiles().load (kLpd8)); } },
    { "a host load bringing another pad note", "note2", "70", true, [] (ProcessorRig& rig) { hostLoadsNote2 (rig, 70); } },
};

// Where the global file stands when the change comes.
enum class FileAtStart
{
    none,    // the change writes it, and it governs from then on
    there,   // it governs already
    noWrites // it is never written: it does not govern
};

struct FileCase
{
    const char* name;
    FileAtStart file;
};
const FileCase kFileCases[] = { { "no file yet", FileAtStart::none },
                                { "file there", FileAtStart::there },
                                { "file writes off", FileAtStart::noWrites } };

// What an earlier case left goes before the processor reads it.
void clearSetupFiles()
{
    PresetLibrary::folder().getChildFile ("MidiLearn.xml").deleteFile();
}

void prepareFile (ProcessorRig& rig, FileAtStart file)
{
    auto& learn = rig.p.getMidiLearn();
    if (file == FileAtStart::noWrites)
        learn.setFileWrites (false);
    if (file == FileAtStart::there)
    {
        ASSERT_TRUE (learn.file().replaceWithText (learn.fileText()));
    }
}
} // namespace

// A knob turned and captured, then the set-up changed and given time to be captured: UNDO
// changes the save. While the file governs it lands before the knob and keeps the set-up;
// where it does not, it takes back exactly the set-up.
TEST (UndoMidiSetup, UndoAfterASetupChangeChangesTheSaveWhereverTheSetupLives)
{
    for (const auto& fileCase : kFileCases)
        for (const auto& road : kSetupRoads)
        {
            SCOPED_TRACE (juce::String (fileCase.name) + ", " + road.name);
            clearSetupFiles();
            ProcessorRig rig;
            prepareFile (rig, fileCase.file);
            auto& undo = rig.p.getUndo();
            const float gainAtStart = rig.get (ParamIds::masterGain);
            rig.set (ParamIds::masterGain, -1.0f);
            settle (rig);
            const auto knobTurned = saveOf (rig.p);
            const int knobStep = undo.position();

            road.change (rig);
            settle (rig);
            const auto changed = saveOf (rig.p);
            const bool governs = fileCase.file != FileAtStart::noWrites;
            ASSERT_EQ (rig.p.getMidiLearn().globalFileGoverns(), governs);
            const bool reached = ! (road.fileWins && fileCase.file == FileAtStart::there);
            ASSERT_EQ (mappingValue (changed, road.attribute) == road.value, reached) << mappingValue (changed, road.attribute);

            const bool undone = undo.undo();
            const auto now = saveOf (rig.p);
            ASSERT_TRUE (undone);
            EXPECT_TRUE (now != changed) << "UNDONE, and the save is the same";
            if (governs)
            {
                EXPECT_EQ (undo.position(), knobStep - 1) << "the set-up change was a step";
                EXPECT_EQ (rig.get (ParamIds::masterGain), gainAtStart);
                EXPECT_EQ (mappingValue (now, road.attribute), mappingValue (changed, road.attribute)) << "the file keeps the set-up";
            }
            else
            {
                EXPECT_TRUE (now == knobTurned) << firstDifference (now, knobTurned);
                ASSERT_TRUE (undo.redo());
                EXPECT_TRUE (saveOf (rig.p) == changed) << "REDO " << firstDifference (saveOf (rig.p), changed);
            }
        }
}

// A set-up change the file governs on a clean state: it stays clean and leaves nothing to undo.
TEST (UndoMidiSetup, AGovernedSetupChangeOnACleanStateIsNoStep)
{
    for (const auto& road : kSetupRoads)
    {
        if (road.fileWins)
            continue; // a host's load at the opening starts the history
        SCOPED_TRACE (road.name);
        clearSetupFiles();
        ProcessorRig rig;
        auto& undo = rig.p.getUndo();
        road.change (rig);
        settle (rig);
        ASSERT_TRUE (rig.p.getMidiLearn().globalFileGoverns());
        EXPECT_FALSE (undo.modified());
        EXPECT_EQ (undo.position(), 0);
        EXPECT_FALSE (undo.undo());
    }
}

// A knob captured, a profile loaded (no step), then the host saves and restores that very
// save, on the message thread or its own: no step; UNDO takes back the knob.
TEST (UndoMidiSetup, AHostRestoringItsOwnSaveAfterAProfileLoadIsNoStep)
{
    for (const bool hostThread : { false, true })
    {
        SCOPED_TRACE (hostThread ? "host thread" : "message thread");
        clearSetupFiles();
        ProcessorRig rig;
        auto& undo = rig.p.getUndo();
        const float gainAtStart = rig.get (ParamIds::masterGain);
        rig.set (ParamIds::masterGain, -1.0f);
        settle (rig);
        ASSERT_TRUE (rig.p.getMidiProfiles().load (kLpd8));
        rig.tick();
        const int before = undo.position();

        juce::MemoryBlock saved;
        rig.p.getStateInformation (saved);
        const auto restore = [&] { rig.p.setStateInformation (saved.getData(), (int) saved.getSize()); };
        if (hostThread)
            std::thread (restore).join();
        else
            restore();
        settle (rig);
        EXPECT_EQ (undo.position(), before) << "a load that changed nothing made a step";

        const auto loaded = saveOf (rig.p);
        ASSERT_TRUE (undo.undo());
        EXPECT_TRUE (saveOf (rig.p) != loaded);
        EXPECT_EQ (rig.get (ParamIds::masterGain), gainAtStart);
        EXPECT_EQ (mappingValue (saveOf (rig.p), "cc0"), "1");
    }
}

// A controller learned for knob A, then it moves knob A: the first UNDO takes the move
// back, the second has nothing to take back and says so, the save as it was.
TEST (UndoMidiSetup, ASecondUndoAfterALearnedControllerMovedAKnobChangesNothingAndSaysSo)
{
    ProcessorRig rig;
    auto& undo = rig.p.getUndo();
    rig.p.getMidiInput().knobCcLearn.store (0);
    playMidi (rig, juce::MidiMessage::controllerEvent (1, 20, 0));
    ASSERT_EQ (rig.p.getMidiInput().knobCc[0].load(), 20);
    settle (rig);
    const auto learned = saveOf (rig.p);
    // From one end to the other: pickup catches the knob on the way.
    playMidi (rig, juce::MidiMessage::controllerEvent (1, 20, 0));
    playMidi (rig, juce::MidiMessage::controllerEvent (1, 20, 127));
    settle (rig);
    const auto moved = saveOf (rig.p);
    ASSERT_TRUE (moved != learned) << "the controller moved no knob";

    ASSERT_TRUE (undo.undo());
    const auto once = saveOf (rig.p);
    EXPECT_TRUE (once == learned) << firstDifference (once, learned);
    EXPECT_FALSE (undo.undo()) << "UNDONE, and nothing changed";
    EXPECT_TRUE (saveOf (rig.p) == once);
}

// A step made while the file did not govern, differing only by the set-up, then the file
// written by another instance: UNDO crosses that step, which puts nothing back now, to the
// one before; REDO comes back to the knob and finds nothing after it.
TEST (UndoMidiSetup, AStepThatPutsNothingBackAnyMoreIsCrossed)
{
    ProcessorRig rig;
    auto& learn = rig.p.getMidiLearn();
    auto& undo = rig.p.getUndo();
    learn.setFileWrites (false);
    const float gainAtStart = rig.get (ParamIds::masterGain);
    rig.set (ParamIds::masterGain, -1.0f);
    settle (rig);
    learn.setKnobCc (0, 90);
    settle (rig);
    ASSERT_EQ (undo.position(), 2) << "without the file the controller is a step";
    ASSERT_TRUE (learn.file().replaceWithText (learn.fileText()));
    const auto written = saveOf (rig.p);

    ASSERT_TRUE (undo.undo());
    EXPECT_TRUE (saveOf (rig.p) != written) << "UNDONE, and the save is the same";
    EXPECT_EQ (rig.get (ParamIds::masterGain), gainAtStart);
    EXPECT_EQ (undo.position(), 0);

    ASSERT_TRUE (undo.redo());
    const auto redone = saveOf (rig.p);
    EXPECT_EQ (rig.get (ParamIds::masterGain), -1.0f);
    EXPECT_EQ (mappingValue (redone, "cc0"), "90");
    EXPECT_FALSE (undo.redo()) << "REDONE, and nothing changed";
    EXPECT_TRUE (saveOf (rig.p) == redone);
}

// A knob turned and a profile loaded before the next tick, on a new instance or on a preset
// just loaded: the state is modified and UNDO takes back exactly the knob, the preset kept.
TEST (UndoMidiSetup, AProfileLoadedRightAfterAnEditKeepsTheEditModifiedAndUndoable)
{
    for (const bool onPreset : { false, true })
    {
        SCOPED_TRACE (onPreset ? "a preset just loaded" : "a new instance");
        clearSetupFiles();
        ProcessorRig rig;
        auto& undo = rig.p.getUndo();
        if (onPreset)
        {
            ProcessorRig maker;
            maker.set (ParamIds::masterGain, -6.0f);
            const auto preset = writeText (PresetLibrary::folder().getChildFile ("Loaded.xml"), saveOf (maker.p));
            ASSERT_TRUE (rig.p.getPresetLoading().load (preset, PresetPart::whole));
            settle (rig);
        }
        const float gainBefore = rig.get (ParamIds::masterGain);
        const auto presetBefore = rig.p.getPresets().currentPreset();
        rig.set (ParamIds::masterGain, -1.0f);
        ASSERT_TRUE (rig.p.getMidiProfiles().load (kLpd8));
        EXPECT_TRUE (undo.modified()) << "the knob counted as saved";
        settle (rig);
        EXPECT_TRUE (undo.modified());

        ASSERT_TRUE (undo.undo());
        EXPECT_EQ (rig.get (ParamIds::masterGain), gainBefore) << "UNDO took back another step";
        EXPECT_EQ (rig.p.getPresets().currentPreset(), presetBefore);
        EXPECT_EQ (mappingValue (saveOf (rig.p), "cc0"), "1") << "the file keeps the set-up";
        EXPECT_FALSE (undo.modified());
    }
}
