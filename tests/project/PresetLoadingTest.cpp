// Loading presets: what a whole, kit or pattern load replaces and keeps, refused files,
// browsing with wrap-around, the new preset, reloading and the last preset.
#include "engine/PatternLinkWire.h"
#include "machines/MachineRegistry.h"
#include "project/ProcessorHarness.h"
#include "tests/engine/LinkTestSupport.h"
#include "tests/project/FileFixtures.h"

#include <gtest/gtest.h>

#include <set>

using namespace tarvo;
using namespace tarvo::test;

namespace
{
juce::File presetFolder() { return PresetLibrary::folder(); }

// A running processor in SEQ mode playing A01, with one block rendered.
void runInSeqMode (ProcessorRig& rig)
{
    rig.p.getPatterns().setMode (PatternBank::SEQ);
    rig.p.getPatterns().push();
    rig.set (ParamIds::seqOn, 1.0f);
    // The parameter and the run request are both set before the block, so the block renders with
    // them in place. The tests that call this rely on the sequencer running afterwards: select()
    // then leaves a pending index instead of switching the pattern at once.
    rig.p.getSequencer().runRequest.store (true);
    rig.block();
    rig.p.tick();
}

void putStep (TarvoAudioProcessor& p, int pattern, int track, int step)
{
    p.getPatterns().pattern (pattern).tracks[track].steps[step].trig = 1;
    // The step is written straight into the pattern data, so the bank has to be told separately
    // that the pattern was edited. All the indices are zero-based: pattern 0 is A01.
    p.getPatterns().markEdited (pattern);
}

bool hasStep (TarvoAudioProcessor& p, int pattern, int track, int step)
{
    return p.getPatterns().pattern (pattern).tracks[track].steps[step].trig != 0;
}

// Saves a preset from a second processor: tempo, a step on a track of a pattern, a machine
// parameter value, and the MIDI set-up and current pattern given.
juce::File savedPreset (const juce::String& name, float tempo, int pattern, int track)
{
    // Each MIDI value below differs from what a fresh processor holds (pad 1 on note 99 against
    // 36, knob 1 on CC 77 against -1), so a test can tell whether a load took it from the file.
    // Setting this up also leaves MIDI set-up files on disk that outlive this processor, so a test
    // that needs no global file must delete them first.
    ProcessorRig other;
    other.set (ParamIds::seqBpm, tempo);
    other.set (ParamIds::machineParam (0, 0), 0.123f);
    putStep (other.p, pattern, track, 0);
    other.p.getPatterns().setCurrentIndex (pattern);
    other.p.getKit().setNote (0, 99);
    other.p.getMidiLearn().setPadKey (0, 'M');
    other.p.getMidiInput().knobCc[0].store (77);
    other.p.getMidiInput().padBase.store (60);
    other.p.getMidiInput().reloadNote.store (70);
    other.p.getMidiLearn().reloadKey.store ('W');
    other.p.getMidiInput().noteCommand[10].store (other.p.getMidiLearn().commandIndex ("play"));
    other.p.getMidiLearn().setShortcut ("bar:undo", 'U');
    other.p.getPresets().setReloadPart (PresetPart::kit);
    // Saved as SEQ while a fresh rig is in JUMP, so a load that took the file's mode would show.
    other.p.getPatterns().restoreMode (PatternBank::SEQ);
    const auto path = other.p.getPresetSaving().saveNamed (name);
    // EXPECT rather than ASSERT, because a fatal assertion returns without a value and so cannot
    // be used in a function that returns a file.
    EXPECT_TRUE (path.isNotEmpty());
    return juce::File (path);
}
} // namespace

// Three things have to stay the same after each refusal: the edit hash, the current preset and the
// number of undo snapshots. The snapshot count catches a load that records its "before" state and
// only then finds the file unusable.
TEST (PresetLoading, RefusedFilesChangeNothing)
{
    ProcessorRig rig;
    const auto good = savedPreset ("Good", 140.0f, 3, 2);
    const auto text = good.loadFileAsString();
    // A tempo of its own, neither the good file's 140 nor the default 120, so both a partial load
    // and a reset would show at the end.
    rig.set (ParamIds::seqBpm, 101.0f);
    const auto current = juce::File (rig.p.getPresetSaving().saveNamed ("Mine"));
    const auto hash = rig.p.getUndo().editHash();
    const auto snapshots = rig.p.getUndo().snapshots().size();

    // The broken texts are made from a preset that was really saved, so each differs from a
    // loadable file in a known way. The start tag case keeps the six characters of "<TARVO" and
    // nothing after them. The case with another root stays well-formed, so it has to be refused
    // for its root name and not by the parser.
    struct Case
    {
        const char* name;
        juce::String content;
    } const cases[] = {
        { "truncated", text.substring (0, text.length() / 2) },
        { "cut in the root's start tag", text.substring (0, text.indexOf ("<TARVO") + 6) },
        { "not XML", "this is not a preset" },
        { "empty", "" },
        { "another root", text.replace ("<TARVO", "<OTHER").replace ("</TARVO>", "</OTHER>") },
        { "not UTF-8", juce::String::fromUTF8 ("<TARVO>") + juce::String::charToString (0xfffd) },
    };
    for (const auto& c : cases)
    {
        const auto file = writeText (presetFolder().getChildFile ("bad.xml"), c.content);
        // Each part is tried, since a kit or pattern load must refuse a bad file just as a whole
        // load does.
        for (const auto part : { PresetPart::whole, PresetPart::kit, PresetPart::patterns })
            EXPECT_FALSE (rig.p.getPresetLoading().load (file, part)) << c.name;
        EXPECT_EQ (rig.p.getUndo().editHash(), hash) << c.name;
        EXPECT_EQ (rig.p.getPresets().currentPreset(), current) << c.name;
        EXPECT_EQ (rig.p.getUndo().snapshots().size(), snapshots) << c.name;
    }
    {
        // These bytes go through a stream because they are not text. The block ends the stream's
        // life, which closes the file before the load below reads it.
        juce::FileOutputStream out (presetFolder().getChildFile ("binary.xml"));
        out.truncate();
        const unsigned char bytes[] = { 0x3c, 0x54, 0xff, 0xfe, 0x00, 0x80 };
        out.write (bytes, sizeof bytes);
    }
    EXPECT_FALSE (rig.p.getPresetLoading().load (presetFolder().getChildFile ("binary.xml"), PresetPart::whole));
    EXPECT_FLOAT_EQ (rig.get (ParamIds::seqBpm), 101.0f);
    EXPECT_FALSE (rig.p.getPresetLoading().load (presetFolder().getChildFile ("missing.xml"), PresetPart::whole));
}

// The instance has no global MIDI file here, so what must survive the load is the set-up it holds
// in memory. Everything else is expected from the file, down to the part that a reload takes.
TEST (PresetLoading, WholeLoadTakesTheFileButKeepsTheMidiSetUpModeAndLink)
{
    ProcessorRig rig;
    const auto preset = savedPreset ("Whole", 140.0f, 3, 2);
    rig.p.getMidiLearn().file().deleteFile(); // the other instance's set-up went there
    rig.p.getMidiLearn().shortcutKeys().file().deleteFile();
    // If a global file were still there, the set-up would come from it after the load, and the
    // checks below would no longer show that the instance's own values were kept.
    ASSERT_FALSE (rig.p.getMidiLearn().globalFileGoverns());
    const auto setUpBefore = rig.p.getMidiLearn().fileText();
    const int padKey = rig.p.getMidiLearn().padKey (0);
    rig.set (ParamIds::seqBpm, 90.0f);
    rig.p.getUndo().tick (rig.now);

    ASSERT_TRUE (rig.p.getPresetLoading().load (preset, PresetPart::whole));
    EXPECT_FLOAT_EQ (rig.get (ParamIds::seqBpm), 140.0f);
    EXPECT_NEAR (rig.get (ParamIds::machineParam (0, 0)), 0.123f, 1.0e-4f);
    EXPECT_EQ (rig.p.getPatterns().currentIndex(), 3);
    EXPECT_TRUE (hasStep (rig.p, 3, 2, 0));
    EXPECT_EQ (rig.p.getPresets().reloadPart(), PresetPart::kit) << "the mapping's other values come from the file";
    EXPECT_EQ (rig.p.getPresets().currentPreset(), preset);
    // Unmodified even though the MIDI set-up kept here differs from the one in the file (pad 1 on
    // 36 against 99): keeping the player's set-up does not count as an edit.
    EXPECT_FALSE (rig.p.getUndo().modified());
    EXPECT_EQ (PresetLibrary::lastPresetFile().loadFileAsString(), preset.getFullPathName());

    // Kept: the whole MIDI set-up, the reload note and key, the pattern mode.
    EXPECT_EQ (rig.p.getKit().noteOfSlot (0), 36);
    EXPECT_EQ (rig.p.getMidiLearn().padKey (0), padKey);
    EXPECT_EQ (rig.p.getMidiInput().knobCc[0].load(), -1);
    EXPECT_EQ (rig.p.getMidiInput().padBase.load(), -1);
    EXPECT_EQ (rig.p.getMidiInput().reloadNote.load(), -1);
    EXPECT_EQ (rig.p.getMidiLearn().reloadKey.load(), 0);
    EXPECT_EQ (rig.p.getMidiInput().noteCommand[10].load(), -1);
    // The serialised set-up is compared as a whole, which also covers what has no check of its own
    // here, such as the shortcut keys.
    EXPECT_EQ (rig.p.getMidiLearn().fileText(), setUpBefore);
    EXPECT_FALSE (rig.p.getMidiLearn().file().exists()) << "the preset's set-up is not left in the global file";
    EXPECT_FALSE (rig.p.getMidiLearn().shortcutKeys().file().exists());
    EXPECT_EQ (rig.p.getPatterns().mode(), PatternBank::JUMP);
    // The mapping in the parameter tree is a second copy of these values. It is checked apart from
    // the live objects, because a load could restore those and still leave the file's SEQ mode in
    // the tree.
    const auto mapping = rig.p.getParameterTree().state.getChildWithName ("mapping");
    EXPECT_EQ ((int) mapping.getProperty ("patmode"), 0) << "the stored mapping agrees";
    // The mapping holds the preset's bare name, whereas the last preset file holds its full path.
    EXPECT_EQ (mapping.getProperty ("preset").toString(), "Whole");
}

TEST (PresetLoading, WithTheGlobalFileTheMidiSetUpComesFromIt)
{
    ProcessorRig rig;
    const auto preset = savedPreset ("Whole", 140.0f, 3, 2);
    rig.p.getKit().setNote (0, 45);
    rig.p.getMidiInput().reloadNote.store (40);
    // savedPreset has already left a global file with the other instance's values. This call
    // writes it again with note 45 and reload note 40, and the check on its text below makes sure
    // of that before the load.
    rig.p.getState().writeMapping(); // the global file follows the set-up
    ASSERT_TRUE (rig.p.getMidiLearn().globalFileGoverns());
    ASSERT_TRUE (rig.p.getMidiLearn().file().loadFileAsString().contains ("reloadnote=\"40\""));

    ASSERT_TRUE (rig.p.getPresetLoading().load (preset, PresetPart::whole));
    // Neither the preset's 99 nor the default 36: with a global file in charge, its value wins
    // over both.
    EXPECT_EQ (rig.p.getKit().noteOfSlot (0), 45);
    EXPECT_EQ (rig.p.getMidiInput().reloadNote.load(), 40);
}

TEST (PresetLoading, KitLoadKeepsPatternsAndAQueuedChangeAndMarksModified)
{
    ProcessorRig rig;
    const auto preset = savedPreset ("Kit", 150.0f, 5, 4);
    const auto mine = juce::File (rig.p.getPresetSaving().saveNamed ("Mine"));
    // A step at a place the preset does not use (pattern 0, track 7), while the preset has its own
    // in pattern 5, track 4. One must survive the kit load and the other must not arrive.
    putStep (rig.p, 0, 7, 3);
    runInSeqMode (rig);
    // The sequencer runs in SEQ mode, so this choice waits as pending index 2 while pattern 0 goes
    // on playing.
    rig.p.getPatterns().select (2);
    ASSERT_EQ (rig.p.getPatterns().pendingIndex(), 2);

    ASSERT_TRUE (rig.p.getPresetLoading().load (preset, PresetPart::kit));
    EXPECT_FLOAT_EQ (rig.get (ParamIds::seqBpm), 150.0f);
    EXPECT_NEAR (rig.get (ParamIds::machineParam (0, 0)), 0.123f, 1.0e-4f);
    EXPECT_TRUE (hasStep (rig.p, 0, 7, 3));
    EXPECT_FALSE (hasStep (rig.p, 5, 4, 0));
    EXPECT_EQ (rig.p.getPatterns().currentIndex(), 0);
    EXPECT_EQ (rig.p.getPatterns().pendingIndex(), 2);
    // The bank and the sequencer each hold their side of the queued change, so both are asked. If
    // the load dropped just one of them, the display and the playback would disagree.
    EXPECT_TRUE (rig.p.getSequencer().queuedPending());
    EXPECT_TRUE (rig.p.getUndo().modified());
    // A kit load does not make its file the current preset: "Mine" stays current and now counts as
    // modified, and the last preset file still points to it as well.
    EXPECT_EQ (rig.p.getPresets().currentPreset(), mine);
    EXPECT_TRUE (rig.get (ParamIds::seqOn) > 0.5f) << "the run state stays";
    EXPECT_EQ (PresetLibrary::lastPresetFile().loadFileAsString(), mine.getFullPathName());
}

TEST (PresetLoading, PatternLoadKeepsTheSoundsAndStopsAPlayingSong)
{
    ProcessorRig rig;
    const auto preset = savedPreset ("Patterns", 150.0f, 5, 4);
    rig.set (ParamIds::seqBpm, 97.0f);
    rig.set (ParamIds::machineParam (0, 0), 0.9f);
    // Song mode is switched on and marked as playing because the song's rows refer to the patterns
    // about to be replaced. The load has to end both states.
    seq::Song song;
    song.rows[0].pattern = 1;
    song.count = 2;
    rig.p.getSong().setSong (song);
    rig.p.getSong().setSongMode (true);
    rig.p.getSong().setPlayingForTest (true);

    ASSERT_TRUE (rig.p.getPresetLoading().load (preset, PresetPart::patterns));
    EXPECT_FLOAT_EQ (rig.get (ParamIds::seqBpm), 97.0f);
    EXPECT_NEAR (rig.get (ParamIds::machineParam (0, 0)), 0.9f, 1.0e-4f);
    EXPECT_TRUE (hasStep (rig.p, 5, 4, 0));
    EXPECT_EQ (rig.p.getPatterns().currentIndex(), 5);
    EXPECT_FALSE (rig.p.getSong().songMode());
    EXPECT_FALSE (rig.p.getSong().playing());
    EXPECT_TRUE (rig.p.getUndo().modified());
    // No preset was saved or loaded whole in this rig, so the current preset is still the empty
    // file: a pattern load names none.
    EXPECT_EQ (rig.p.getPresets().currentPreset(), juce::File());
}

TEST (PresetLoading, LoadsAreFramedByUndoSnapshots)
{
    ProcessorRig rig;
    const auto preset = savedPreset ("Undo", 150.0f, 5, 4);
    // The test makes no tick between this change and the load, so undo can return to 97 only if
    // the load records the state it is about to replace. Redo needs the state after it in the same
    // way.
    rig.set (ParamIds::seqBpm, 97.0f);
    ASSERT_TRUE (rig.p.getPresetLoading().load (preset, PresetPart::whole));
    ASSERT_TRUE (rig.p.getUndo().undo());
    EXPECT_FLOAT_EQ (rig.get (ParamIds::seqBpm), 97.0f);
    ASSERT_TRUE (rig.p.getUndo().redo());
    EXPECT_FLOAT_EQ (rig.get (ParamIds::seqBpm), 150.0f);
}

TEST (PresetLoading, BrowsingWrapsAndMovesOnlyThePartsPosition)
{
    ProcessorRig rig;
    juce::Array<juce::File> list;
    // Each preset can be told by its tempo (100 to 104) and by the track that holds its step in
    // pattern 0, so both a kit load and a pattern load show which file they took.
    for (int i = 0; i < 5; ++i)
        list.add (savedPreset ("P" + juce::String (i), 100.0f + (float) i, 0, i));
    auto& loading = rig.p.getPresetLoading();
    bool wrapped = false;

    // The kit position starts at 0, and one step back from it wraps to the last of the five, index
    // 4, with tempo 104.
    ASSERT_TRUE (loading.browse (PresetPart::kit, -1, list, &wrapped));
    EXPECT_TRUE (wrapped);
    EXPECT_FLOAT_EQ (rig.get (ParamIds::seqBpm), 104.0f);
    EXPECT_EQ (loading.kitPosition(), 4);
    EXPECT_EQ (loading.patternPosition(), 0);

    // The pattern position is counted apart from the kit's: from 0 two steps on give 2, without
    // wrapping, and the kit stays at 4.
    ASSERT_TRUE (loading.browse (PresetPart::patterns, 2, list, &wrapped));
    EXPECT_FALSE (wrapped);
    EXPECT_TRUE (hasStep (rig.p, 0, 2, 0));
    EXPECT_EQ (loading.kitPosition(), 4);
    EXPECT_EQ (loading.patternPosition(), 2);

    // A whole browse goes on from the kit position: 4 + 1 wraps to 0. From the pattern position it
    // would have been 2 + 1 = 3 with no wrap. It then sets both positions to the preset it loaded.
    ASSERT_TRUE (loading.browse (PresetPart::whole, 1, list, &wrapped));
    EXPECT_TRUE (wrapped);
    EXPECT_EQ (rig.p.getPresets().currentPreset(), list[0]);
    EXPECT_EQ (loading.kitPosition(), 0);
    EXPECT_EQ (loading.patternPosition(), 0);

    writeText (list[1], "<TARVO");
    auto fault = PresetLoading::LoadFault::none;
    EXPECT_FALSE (loading.browse (PresetPart::whole, 1, list, &wrapped, &fault));
    EXPECT_EQ (fault, PresetLoading::LoadFault::notXml);
    EXPECT_EQ (rig.p.getPresets().currentPreset(), list[0]) << "a failed browse loads nothing";
    EXPECT_EQ (loading.kitPosition(), 1) << "a failed browse moves past the preset, so the next one goes on";
    // The position is already 1, on the broken file, so the same step now reaches index 2. Had it
    // stayed at 0, browsing would meet the broken file again each time.
    ASSERT_TRUE (loading.browse (PresetPart::whole, 1, list, &wrapped));
    EXPECT_EQ (rig.p.getPresets().currentPreset(), list[2]);
    // An empty list has no position to step to, so the browse fails and reports no wrap.
    EXPECT_FALSE (loading.browse (PresetPart::whole, 1, {}, &wrapped));
    EXPECT_FALSE (wrapped);
}

TEST (PresetLoading, NewPresetKeepsTempoAndRunStateAndGivesEachTrackAMachineOfItsRole)
{
    ProcessorRig rig;
    rig.set (ParamIds::seqBpm, 133.0f);
    rig.set (ParamIds::seqOn, 1.0f);
    // Left-overs for the new preset to clear: a machine parameter, a step in pattern 9 and that
    // pattern as the current one. Tempo and run state are set as well, but have to stay.
    rig.set (ParamIds::machineParam (3, 2), 0.77f);
    putStep (rig.p, 9, 1, 1);
    rig.p.getPatterns().setCurrentIndex (9);
    rig.p.getPresetSaving().saveNamed ("Before");

    ASSERT_TRUE (rig.p.getPresetLoading().newPreset());
    EXPECT_FLOAT_EQ (rig.get (ParamIds::seqBpm), 133.0f);
    EXPECT_GT (rig.get (ParamIds::seqOn), 0.5f);
    EXPECT_FALSE (hasStep (rig.p, 9, 1, 1));
    EXPECT_EQ (rig.p.getPatterns().currentIndex(), 0);
    EXPECT_EQ (rig.p.getPresets().currentPreset(), juce::File());
    EXPECT_FALSE (rig.p.getUndo().modified());

    // The machines given to the tracks before the current one. The loop relies on the tracks being
    // served in ascending order.
    std::set<int> given;
    for (int t = 0; t < 16; ++t)
    {
        const int m = rig.p.getMachines().requested (t);
        const auto role = MachineRegistry::machinesForRole (t);
        if (role.empty())
            continue;
        EXPECT_NE (std::find (role.begin(), role.end(), m), role.end()) << "track " << t;
        // True when the role still offers a machine that is neither a service machine nor already
        // given. For a role of two ordinary machines with the first one taken, the track must get
        // the second. With both taken there is no choice left, and a repeat is accepted.
        const bool choice = std::any_of (role.begin(), role.end(), [&] (int r) { return given.count (r) == 0 && ! MachineRegistry::isService (r); });
        if (choice)
        {
            EXPECT_FALSE (MachineRegistry::isService (m)) << "track " << t;
            EXPECT_EQ (given.count (m), 0u) << "track " << t;
        }
        // Added after the checks, otherwise the track's own machine would count as already given.
        given.insert (m);
        const auto& layout = MachineRegistry::get (m).layout;
        // Parameters that the machine's layout defines must be at their defaults, and the slots
        // past its count at 0. With a count of 6, slots 0 to 5 are compared with the specs and the
        // rest with 0.
        for (int k = 0; k < ParamIds::kMachineParams; ++k)
            EXPECT_NEAR (rig.get (ParamIds::machineParam (t, k)), k < layout.count ? layout.specs[k].defaultValue : 0.0f, 1.0e-4f)
                << "track " << t << " param " << k;
    }
}

TEST (PresetLoading, ReloadKeepsTheCurrentPatternAndQueuesThePendingOneAgainUnsent)
{
    ProcessorRig rig;
    ASSERT_TRUE (rig.p.getLinks().setInstanceLink (true));
    // Listening starts before the first selection, so the spy hears all the pattern lines this
    // test causes.
    LinkSpy spy;
    const auto preset = juce::File (rig.p.getPresetSaving().saveNamed ("Live"));
    rig.set (ParamIds::seqBpm, 99.0f);
    runInSeqMode (rig);
    rig.p.getPatterns().select (1); // sent to the others
    rig.p.getPatterns().select (2);
    ASSERT_EQ (rig.p.getPatterns().pendingIndex(), 2);

    ASSERT_TRUE (rig.p.getPresetLoading().reloadCurrent());
    // "Live" was saved at the default tempo of 120, so the 99 set after it has to go.
    EXPECT_FLOAT_EQ (rig.get (ParamIds::seqBpm), 120.0f);
    EXPECT_EQ (rig.p.getPatterns().currentIndex(), 0);
    EXPECT_EQ (rig.p.getPatterns().pendingIndex(), 2);
    EXPECT_TRUE (rig.p.getSequencer().queuedPending());
    EXPECT_EQ (rig.p.getPresetLoading().reloads(), 1);
    EXPECT_EQ (rig.p.getPresets().currentPreset(), preset);
    EXPECT_TRUE (rig.p.getLinks().instanceLinkOn());

    // Nothing was sent after the user's own selections.
    const auto id = rig.p.getLinks().patternLink()->id().toStdString();
    // The 127 is an end marker: the spy collects until this line arrives. A pattern line sent by
    // the reload would stand between the user's 2 and the marker and break the comparison below,
    // so no waiting time is needed to show that nothing was sent.
    rig.p.getLinks().patternLink()->sendLine ("PAT", "127");
    const auto got = spy.until (linkwire::line ("PAT", "127", id));
    std::vector<std::string> patterns;
    // Other kinds of line may arrive on the link too, so only the pattern lines are kept, in order
    // of arrival.
    for (const auto& d : got)
        if (d.find (" PAT ") != std::string::npos)
            patterns.push_back (d);
    EXPECT_EQ (patterns, (std::vector<std::string> { linkwire::line ("PAT", "1", id), linkwire::line ("PAT", "2", id),
                                                      linkwire::line ("PAT", "127", id) }));
}

TEST (PresetLoading, KitReloadLeavesTheQueuedChangeAndAFailedReloadCountsNothing)
{
    ProcessorRig rig;
    EXPECT_FALSE (rig.p.getPresetLoading().reloadCurrent()) << "no current preset";
    const auto preset = juce::File (rig.p.getPresetSaving().saveNamed ("Live"));
    rig.p.getPresetLoading().setReloadPart (PresetPart::kit);
    runInSeqMode (rig);
    rig.p.getPatterns().select (4);
    ASSERT_TRUE (rig.p.getPresetLoading().reloadCurrent());
    EXPECT_EQ (rig.p.getPatterns().pendingIndex(), 4);
    EXPECT_EQ (rig.p.getPresetLoading().reloads(), 1);

    // The current preset's own file is broken on disk, so the reload fails at reading it and the
    // count stays at 1.
    writeText (preset, "<TARVO><broken");
    EXPECT_FALSE (rig.p.getPresetLoading().reloadCurrent());
    EXPECT_EQ (rig.p.getPresetLoading().reloads(), 1);
}

TEST (PresetLoading, ReloadAssignment)
{
    ProcessorRig rig;
    auto& loading = rig.p.getPresetLoading();
    // A learn is left waiting, to show that choosing a key ends it. Otherwise the next MIDI note
    // could still be taken as the reload note.
    rig.p.getMidiInput().learnFlags.store (1);
    loading.setReloadKey ('R');
    EXPECT_EQ (rig.p.getMidiLearn().reloadKey.load(), 'R');
    EXPECT_EQ (rig.p.getMidiInput().learnFlags.load(), 0);
    loading.setReloadPart (PresetPart::patterns);
    // A ValueTree is a handle to shared data, so this one also shows later changes. The last check
    // of the test reads the cleared note through it, which works as long as the mapping node is
    // updated in place and not replaced.
    auto mapping = rig.p.getParameterTree().state.getChildWithName ("mapping");
    EXPECT_EQ ((int) mapping.getProperty ("reloadkey"), 'R');
    EXPECT_EQ ((int) mapping.getProperty ("reloadquoi"), 2);

    rig.p.getMidiInput().reloadNote.store (60);
    rig.p.getMidiInput().learnFlags.store (1);
    loading.clearReloadAssignment();
    EXPECT_EQ (rig.p.getMidiInput().reloadNote.load(), -1);
    EXPECT_EQ (rig.p.getMidiLearn().reloadKey.load(), 0);
    EXPECT_EQ (rig.p.getMidiInput().learnFlags.load(), 0);
    EXPECT_EQ ((int) mapping.getProperty ("reloadnote"), -1);
}

TEST (PresetLoading, LastPresetNeedsAnAbsolutePathToAnExistingFile)
{
    ProcessorRig rig;
    const auto preset = savedPreset ("Last", 144.0f, 0, 0);
    const auto last = PresetLibrary::lastPresetFile();
    // The first case names a preset that does exist in the preset folder, so it would load if a
    // relative path were resolved against that folder. The folder case exists on disk but is not a
    // file. The last case has spaces and a line end around the path, which have to be trimmed.
    struct Case
    {
        const char* name;
        juce::String text;
        bool loads;
    } const cases[] = {
        { "relative", "Last.xml", false },
        { "relative with folder", "Korvel Audio/TARVO/Last.xml", false },
        { "deleted", presetFolder().getChildFile ("Gone.xml").getFullPathName(), false },
        { "a folder", presetFolder().getFullPathName(), false },
        { "absolute with spaces", "  " + preset.getFullPathName() + "\r\n", true },
    };
    for (const auto& c : cases)
    {
        // Set again for each case, so that 144 can only come from this case's load and 120 means
        // that nothing was loaded.
        rig.set (ParamIds::seqBpm, 120.0f);
        writeText (last, c.text);
        EXPECT_EQ (rig.p.getPresetLoading().loadLast(), c.loads) << c.name;
        EXPECT_FLOAT_EQ (rig.get (ParamIds::seqBpm), c.loads ? 144.0f : 120.0f) << c.name;
    }
    last.deleteFile();
    EXPECT_FALSE (rig.p.getPresetLoading().loadLast());
}
