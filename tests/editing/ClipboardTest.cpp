// Copy, paste, duplicate and clear through the processor's clipboard part: messages,
// refusals that change nothing, what each kind carries, and the lock clearing.
#include "machines/MachineRegistry.h"
#include "machines/ParamIds.h"
#include "project/ProcessorHarness.h"
#include "tests/project/FileFixtures.h"

#include <gtest/gtest.h>

#include <cstring>

using namespace tarvo;
using namespace tarvo::test;

namespace
{
// The values are those the panel's trackPage holds and the clipboard's knobPage reports: after a
// copy with tfx shown, content.knobPage reads 1.
enum TrackPage { synt = 0, tfx = 1, fx2 = 2, rout = 3 };

// googletest builds a new fixture object for each test, so each one starts with its own processor,
// an empty clipboard and an untouched bank, and may edit freely without resetting anything. The
// helpers write straight into the processor's state, going round the clipboard part, so what a
// test sets up does not depend on the code under test.
class ClipboardTest : public ::testing::Test
{
protected:
    // Must stay the first member: the references below are bound from it, and members are
    // initialised in the order they are declared.
    std::unique_ptr<ProcessorRig> rig = std::make_unique<ProcessorRig>();
    TarvoAudioProcessor& p = rig->p;
    ClipboardEditing& clip = p.getClipboardEditing();
    // The live clipboard, not a copy of it, so a test can see what a copy stored, or what a
    // refusal left there, without pasting.
    ClipboardContent& content = p.getClipboard().content;

    // Looked up at each call, so it follows the current pattern: once a test sets index 5, track
    // (2) is the third track of A06.
    seq::Track& track (int t) { return p.getPatterns().current().tracks[t]; }
    seq::Step& step (int t, int s) { return track (t).steps[s]; }
    void select (int t) { p.getLive().selectedTrack.store (t); }
    void showPage (int page) { p.getPanel().trackPage.store (page); }
    // Values are normalised, 0 to 1, on reading and on writing alike.
    float value (const juce::String& id) { return rig->param (id).getValue(); }
    void setValue (const juce::String& id, float v) { rig->param (id).setValueNotifyingHost (v); }
    void play (int t, const char* machine) { p.getMachines().select (t, MachineRegistry::indexOfId (machine)); }
    int machineOf (int t) { return p.getMachines().requested (t); }

    // Taken by value, so it keeps the old state while the bank is edited, and held on the heap
    // because a whole pattern is large for a test's stack.
    std::unique_ptr<seq::Pattern> copyOfBank (int pattern)
    {
        return std::make_unique<seq::Pattern> (p.getPatterns().pattern (pattern));
    }

    // Compares every byte of the pattern, so a field added to it later is covered without a change
    // here. Parameters live outside the pattern, so tests check those separately.
    bool unchanged (int pattern, const seq::Pattern& before)
    {
        return std::memcmp (&p.getPatterns().pattern (pattern), &before, sizeof (seq::Pattern)) == 0;
    }

    // A sample file on a track that plays the sample player.
    juce::File playSample (int t, const char* name)
    {
        const auto file = writeConstantWav (home().getChildFile (name), 0.1, 8000.0, { 0.3f });
        play (t, "rm_play");
        // EXPECT and not ASSERT, since a fatal assertion cannot be used in a function that returns
        // a value. After a failed load the test goes on and its later checks fail too.
        EXPECT_TRUE (p.getSamples().loadSample (t, file, false));
        return file;
    }
};

juce::String text (const char* s) { return juce::String (s); }
} // namespace

// Indices count from 0 and messages from 1. There are 16 tracks, 64 steps and 4 pages, so 16, 64
// and 4 are the first indices refused.
TEST_F (ClipboardTest, PastingRefusesBadIndicesAndEmptyOrOtherKindsAndChangesNothing)
{
    const auto before = copyOfBank (0);
    // Read beforehand because a track's sound is held in parameters, which the byte comparison of
    // the pattern cannot see.
    const float cutoff = value (ParamIds::cutoff (0));
    struct Case
    {
        ClipKind kind;
        int index;
        const char* expected;
    };
    // The index is judged before the clipboard: step 4 is a good target and gets CLIPBOARD EMPTY,
    // while step 64 gets INVALID STEP although the clipboard is just as empty.
    const Case emptyClipboard[] = {
        { ClipKind::track, 0, "CLIPBOARD EMPTY" },     { ClipKind::step, 4, "CLIPBOARD EMPTY" },
        { ClipKind::none, 0, "CLIPBOARD EMPTY" },      { ClipKind::page, 4, "INVALID PAGE" },
        { ClipKind::step, 64, "INVALID STEP" },        { ClipKind::track, 16, "INVALID TRACK" },
        { ClipKind::machine, 16, "INVALID TRACK" },    { ClipKind::sound, 99, "INVALID TRACK" },
        { ClipKind::knobPage, 16, "INVALID TRACK" },
    };
    for (const auto& c : emptyClipboard)
        EXPECT_EQ (clip.paste (c.kind, c.index), text (c.expected)) << (int) c.kind << " " << c.index;

    EXPECT_EQ (clip.copy (ClipKind::track, 2), text ("TRACK 3 COPIED"));
    // The index still comes first: sound on track 16 is wrong in both kind and index, and the
    // index is reported. Asking for no kind reads as an empty clipboard even while a track is
    // held.
    const Case holdingATrack[] = {
        { ClipKind::step, 0, "NOTHING OF THAT KIND COPIED" }, { ClipKind::pattern, 1, "NOTHING OF THAT KIND COPIED" },
        { ClipKind::none, 0, "CLIPBOARD EMPTY" },             { ClipKind::track, 16, "INVALID TRACK" },
        { ClipKind::sound, 16, "INVALID TRACK" },             { ClipKind::knobPage, 20, "INVALID TRACK" },
    };
    for (const auto& c : holdingATrack)
        EXPECT_EQ (clip.paste (c.kind, c.index), text (c.expected)) << (int) c.kind << " " << c.index;
    EXPECT_TRUE (unchanged (0, *before));
    EXPECT_EQ (value (ParamIds::cutoff (0)), cutoff);
    // The refused pastes have not used up or replaced the copied track.
    EXPECT_EQ (content.kind, ClipKind::track);
}

TEST_F (ClipboardTest, CopyingReportsTheTargetAndAFailedCopyKeepsTheClipboard)
{
    // A step index says nothing about its track; the selected track supplies it.
    select (1);
    // The step has no trig, so the message adds (OFF), but its other fields are copied all the
    // same. The velocity marks it as the step that was taken.
    step (1, 4).velocity = 0.3f;
    EXPECT_EQ (clip.copy (ClipKind::step, 4), text ("STEP 5 COPIED (OFF)"));
    EXPECT_EQ (content.kind, ClipKind::step);
    EXPECT_FLOAT_EQ (content.step.velocity, 0.3f);

    step (1, 4).trig = 1;
    EXPECT_EQ (clip.copy (ClipKind::step, 4), text ("STEP 5 COPIED"));

    // Run with a good step copy held, so that a copy which cleared or overwrote the clipboard
    // before checking its index would show up below.
    const struct
    {
        ClipKind kind;
        int index;
        const char* expected;
    } failures[] = {
        { ClipKind::page, 4, "INVALID PAGE" },    { ClipKind::step, 64, "INVALID STEP" },
        { ClipKind::step, -1, "INVALID STEP" },   { ClipKind::track, 16, "INVALID TRACK" },
        { ClipKind::none, 0, "NOTHING TO COPY" }, { ClipKind::knobPage, 16, "INVALID TRACK" },
    };
    for (const auto& f : failures)
        EXPECT_EQ (clip.copy (f.kind, f.index), text (f.expected));
    EXPECT_EQ (content.kind, ClipKind::step);
    EXPECT_EQ (content.step.trig, 1);
}

// A track or a step must arrive byte for byte, while a page brings its steps and leaves the length
// of the target track alone.
TEST_F (ClipboardTest, TrackPatternStepAndPageTravelWhole)
{
    auto& bank = p.getPatterns();
    track (2).length = 40;
    track (2).speed = 4;
    track (2).direction = 1;
    // Index 33 is 2 * 16 + 1: the second step of the third page. Pasted onto the first page, it
    // must therefore turn up at index 1.
    step (2, 33).trig = 1;
    step (2, 33).setLock (9, 0.25f);
    track (2).patternLocks.set (12, 0.75f);

    EXPECT_EQ (clip.copy (ClipKind::track, 2), text ("TRACK 3 COPIED"));
    // Read after the edits above and before the paste, so that a difference can come from the
    // paste alone.
    const auto revision = bank.revision (0);
    EXPECT_EQ (clip.paste (ClipKind::track, 7), text ("TRACK 8 PASTED"));
    EXPECT_EQ (std::memcmp (&track (7), &track (2), sizeof (seq::Track)), 0);
    EXPECT_NE (bank.revision (0), revision);

    // An index outside the bank stands for the current pattern, so 300 copies A01. For the paste,
    // 17 is a real index: 1 * 16 + 1, the second pattern of row B.
    EXPECT_EQ (clip.copy (ClipKind::pattern, 300), text ("PATTERN A01 COPIED"));
    EXPECT_EQ (clip.paste (ClipKind::pattern, 17), text ("PATTERN B02 PASTED"));
    EXPECT_TRUE (unchanged (17, bank.pattern (0)));

    // Steps and pages address the selected track.
    select (2);
    EXPECT_EQ (clip.copy (ClipKind::page, 2), text ("PAGE 3 COPIED"));
    select (5);
    EXPECT_EQ (clip.paste (ClipKind::page, 0), text ("PAGE 1 PASTED"));
    EXPECT_EQ (step (5, 1).trig, 1);
    EXPECT_FLOAT_EQ (*step (5, 1).lockFor (9), 0.25f);
    // The source track is 40 steps long; a page paste must not bring that length along.
    EXPECT_EQ (track (5).length, 16);

    select (2);
    EXPECT_EQ (clip.copy (ClipKind::step, 33), text ("STEP 34 COPIED"));
    select (6);
    EXPECT_EQ (clip.paste (ClipKind::step, 63), text ("STEP 64 PASTED"));
    EXPECT_EQ (std::memcmp (&step (6, 63), &step (2, 33), sizeof (seq::Step)), 0);
}

// The revision stands for a change of content, not for a paste having run: writing back the same
// bytes must leave it as it was.
TEST_F (ClipboardTest, PastingTheSameContentAgainLeavesThePatternUnmarked)
{
    auto& bank = p.getPatterns();
    EXPECT_EQ (clip.copy (ClipKind::track, 3), text ("TRACK 4 COPIED"));
    const auto revision = bank.revision (0);
    clip.paste (ClipKind::track, 3);
    EXPECT_EQ (bank.revision (0), revision);
}

// For a knob page the index is the track, and the page is the one the panel shows at that moment.
// A paste needs the shown page to be the copied one.
TEST_F (ClipboardTest, KnobPagesCopyPasteAndRefuseAnotherPage)
{
    showPage (tfx);
    EXPECT_EQ (clip.copy (ClipKind::knobPage, 2), text ("TFX PAGE COPIED (8 KNOBS)"));
    showPage (fx2);
    EXPECT_EQ (clip.paste (ClipKind::knobPage, 4), text ("PAGE MISMATCH: COPIED TFX, SHOWING FX2"));
    showPage (synt);
    EXPECT_EQ (clip.paste (ClipKind::knobPage, 4), text ("PAGE MISMATCH: COPIED TFX, SHOWING SYNT"));
    EXPECT_EQ (clip.copy (ClipKind::knobPage, 2), text ("USE MACHINE COPY FOR THE SYNTH PAGE"));
    // The refused synth copy came after the TFX copy, which must still be held.
    EXPECT_EQ (content.knobPage, 1);

    // FX2: SLOP has no lock index and reaches its parameter through its id suffix.
    showPage (fx2);
    setValue (ParamIds::filterSlope (2), 1.0f);
    setValue (ParamIds::bitDepth (2), 0.4f);
    EXPECT_EQ (clip.copy (ClipKind::knobPage, 2), text ("FX2 PAGE COPIED (8 KNOBS)"));
    EXPECT_EQ (clip.paste (ClipKind::knobPage, 9), text ("FX2 PAGE PASTED ON 10 (8 KNOBS)"));
    // Compared with the source track and not with the number set, so the check holds even if a
    // parameter rounds what it is given.
    EXPECT_FLOAT_EQ (value (ParamIds::filterSlope (9)), value (ParamIds::filterSlope (2)));
    EXPECT_FLOAT_EQ (value (ParamIds::bitDepth (9)), value (ParamIds::bitDepth (2)));
    EXPECT_FLOAT_EQ (value (ParamIds::envDecay (9)), value (ParamIds::envDecay (2)));

    EXPECT_EQ (clip.clear (ClipKind::knobPage, 9), text ("FX2 PAGE RESET (8 KNOBS)"));
    EXPECT_FLOAT_EQ (value (ParamIds::bitDepth (9)), rig->param (ParamIds::bitDepth (9)).getDefaultValue());
    showPage (synt);
    EXPECT_EQ (clip.clear (ClipKind::knobPage, 9), text ("USE MACHINE CLEAR FOR THE SYNTH PAGE"));
}

TEST_F (ClipboardTest, AMachinePasteCarriesTheSampleAndANonSampleMachineLeavesTheTargetsSample)
{
    const auto file = playSample (0, "kick.wav");
    setValue (ParamIds::machineParam (0, 2), 0.7f);
    setValue (ParamIds::cutoff (0), 0.2f);
    // The message is built from the machine's code, so it is read from the registry here instead
    // of being written out.
    const juce::String code = MachineRegistry::get (machineOf (0)).code;

    EXPECT_EQ (clip.copy (ClipKind::machine, 0), code + " COPIED");
    EXPECT_TRUE (content.hasSample);
    EXPECT_EQ (clip.paste (ClipKind::machine, 3), code + " PASTED ON 4");
    EXPECT_EQ (machineOf (3), machineOf (0));
    EXPECT_FLOAT_EQ (value (ParamIds::machineParam (3, 2)), 0.7f);
    EXPECT_NE (value (ParamIds::cutoff (3)), value (ParamIds::cutoff (0))); // a machine copy leaves the chain
    EXPECT_EQ (p.getSamples().file (3), file);
    EXPECT_EQ (p.getSamples().sample (3), p.getSamples().sample (0)); // shared, not read again

    play (5, "an_kick");
    EXPECT_EQ (clip.copy (ClipKind::machine, 5), text ("AN-BD COPIED"));
    EXPECT_FALSE (content.hasSample);
    // The copy before this one held a sample. It has to be dropped, or a later paste would put it
    // on a track together with a machine that does not use it.
    EXPECT_EQ (content.sample, nullptr);
    EXPECT_EQ (clip.paste (ClipKind::machine, 3), text ("AN-BD PASTED ON 4"));
    EXPECT_EQ (p.getSamples().file (3), file);
    EXPECT_NE (p.getSamples().sample (3), nullptr);
}

TEST_F (ClipboardTest, ASoundPasteCarriesTheChainToo)
{
    play (1, "fm_kick");
    // Two values moved off the other track's, so that the comparison of the whole chain below
    // cannot pass on untouched parameters alone.
    setValue (ParamIds::cutoff (1), 0.2f);
    setValue (ParamIds::lfoShape2 (1), 1.0f);
    EXPECT_EQ (clip.copy (ClipKind::sound, 1), text ("FM-BD COPIED"));
    EXPECT_EQ (clip.paste (ClipKind::sound, 8), text ("FM-BD PASTED ON 9"));
    EXPECT_EQ (machineOf (8), MachineRegistry::indexOfId ("fm_kick"));
    // Walks the list of chain parameters itself, so one added to that list is checked here too.
    // The key names the parameter that failed.
    for (int i = 0; i < kSoundChainParams; ++i)
        EXPECT_FLOAT_EQ (value (soundChainParam (8, i)), value (soundChainParam (1, i))) << soundChainKey (i);
    EXPECT_EQ (clip.clear (ClipKind::sound, 8), text ("NOTHING TO CLEAR"));
}

TEST_F (ClipboardTest, DuplicateCopiesOntoTheNextAndGivesTheClipboardBack)
{
    select (4);
    step (4, 9).trig = 1;
    // This step is what the clipboard must hold again after each duplicate, whatever kind was
    // duplicated in between.
    EXPECT_EQ (clip.copy (ClipKind::step, 9), text ("STEP 10 COPIED"));
    step (2, 0).trig = 1;
    track (2).length = 20;

    EXPECT_EQ (clip.duplicate (ClipKind::track, 2), text ("TRACK 3 DUPLICATED TO 4"));
    EXPECT_EQ (std::memcmp (&track (3), &track (2), sizeof (seq::Track)), 0);
    EXPECT_EQ (content.kind, ClipKind::step);
    EXPECT_EQ (content.step.trig, 1);

    EXPECT_EQ (clip.duplicate (ClipKind::step, 9), text ("STEP 10 DUPLICATED TO 11"));
    EXPECT_EQ (step (4, 10).trig, 1);
    // Page 1 covers steps 0 to 15 and page 2 steps 16 to 31, so the trig at 9 arrives at 9 + 16 =
    // 25.
    EXPECT_EQ (clip.duplicate (ClipKind::page, 0), text ("PAGE 1 DUPLICATED TO 2"));
    EXPECT_EQ (step (4, 25).trig, 1);

    // 999 is no pattern of the bank, so the current one is duplicated: index 5, A06, onto A07.
    p.getPatterns().setCurrentIndex (5);
    EXPECT_EQ (clip.duplicate (ClipKind::pattern, 999), text ("PATTERN A06 DUPLICATED TO A07"));
    EXPECT_EQ (content.kind, ClipKind::step);

    const auto before = copyOfBank (5);
    // Index 127 is 7 * 16 + 15, a real pattern and the last, so it is taken as H16 and not as the
    // current one. The last of a kind and an index out of range get different messages.
    const struct
    {
        ClipKind kind;
        int index;
        const char* expected;
    } refusals[] = {
        { ClipKind::track, 15, "TRACK 16 IS THE LAST -- NOTHING AFTER IT" },
        { ClipKind::step, 63, "STEP 64 IS THE LAST -- NOTHING AFTER IT" },
        { ClipKind::page, 3, "PAGE 4 IS THE LAST -- NOTHING AFTER IT" },
        { ClipKind::pattern, 127, "PATTERN H16 IS THE LAST -- NOTHING AFTER IT" },
        { ClipKind::track, 16, "INVALID TRACK" },
        { ClipKind::step, -1, "INVALID STEP" },
        { ClipKind::page, 4, "INVALID PAGE" },
        { ClipKind::machine, 0, "NOTHING TO DUPLICATE HERE" },
        { ClipKind::knobPage, 0, "NOTHING TO DUPLICATE HERE" },
    };
    for (const auto& r : refusals)
        EXPECT_EQ (clip.duplicate (r.kind, r.index), text (r.expected));
    EXPECT_TRUE (unchanged (5, *before));
}

TEST_F (ClipboardTest, ClearingStepsKeepsLengthsSpeedsDirectionsAndPatternLocks)
{
    // Two tracks far apart, set up alike, show that clearing a pattern reaches beyond the first or
    // the selected track, and let one expected track serve for both.
    for (int t : { 0, 9 })
    {
        track (t).length = 48;
        track (t).speed = 3;
        track (t).direction = 2;
        track (t).patternLocks.set (5, 0.6f);
        step (t, 40).trig = 1;
        step (t, 40).setLock (3, 0.1f);
    }
    // Built before anything is cleared: the track as set up, with only its steps put back to
    // default ones. A clear that touched length, speed, direction or pattern locks would differ
    // from it.
    auto expected = std::make_unique<seq::Track> (track (9));
    std::fill (std::begin (expected->steps), std::end (expected->steps), seq::Step {});

    EXPECT_EQ (clip.clear (ClipKind::pattern, 200), text ("PATTERN A01 CLEARED"));
    for (int t : { 0, 9 })
        EXPECT_EQ (std::memcmp (&track (t), expected.get(), sizeof (seq::Track)), 0);

    // Index 20 lies in steps 16 to 31, the second page.
    step (9, 20).trig = 1;
    select (9);
    EXPECT_EQ (clip.clear (ClipKind::page, 1), text ("PAGE 2 CLEARED"));
    EXPECT_EQ (step (9, 20).trig, 0);
    step (9, 3).trig = 1;
    EXPECT_EQ (clip.clear (ClipKind::step, 3), text ("STEP 4 CLEARED"));
    EXPECT_EQ (step (9, 3).trig, 0);
    step (9, 63).trig = 1;
    EXPECT_EQ (clip.clear (ClipKind::track, 9), text ("TRACK 10 CLEARED"));
    // The same expected track still fits, because the page and step clears in between must also
    // have left default steps behind.
    EXPECT_EQ (std::memcmp (&track (9), expected.get(), sizeof (seq::Track)), 0);

    EXPECT_EQ (clip.clear (ClipKind::track, 16), text ("INVALID TRACK"));
    EXPECT_EQ (clip.clear (ClipKind::step, 64), text ("INVALID STEP"));
    EXPECT_EQ (clip.clear (ClipKind::page, 4), text ("INVALID PAGE"));
    EXPECT_EQ (clip.clear (ClipKind::none, 0), text ("NOTHING TO CLEAR"));
}

TEST_F (ClipboardTest, ClearingAMachinePutsItsDefaultsBack)
{
    play (4, "an_kick");
    const auto& layout = MachineRegistry::get (machineOf (4)).layout;
    setValue (ParamIds::machineParam (4, 0), 0.99f);
    EXPECT_EQ (clip.clear (ClipKind::machine, 4), text ("AN-BD RESET"));
    EXPECT_FLOAT_EQ (value (ParamIds::machineParam (4, 0)), layout.specs[0].defaultValue);
}

// These clears take the locks that sit on steps. A pattern lock on the same target stays and is
// not counted.
TEST_F (ClipboardTest, ClearingLocksCountsThemAndMakesOneUndoStep)
{
    select (3);
    track (3).length = 32;
    step (3, 17).trig = 1;
    step (3, 17).setLock (9, 0.4f);
    track (3).patternLocks.set (9, 0.5f);
    auto& undo = p.getUndo();

    // Counted after the edits above, which were made directly and so are not in the undo list yet.
    const auto snapshots = undo.snapshots().size();
    EXPECT_EQ (clip.clearLocks (ClipKind::page, 1), text ("CLR LK PAGE 2  (1 LOCK)"));
    EXPECT_EQ (step (3, 17).lockCount, 0);
    EXPECT_TRUE (track (3).patternLocks.has (9));
    EXPECT_EQ (undo.snapshots().size(), snapshots + 2); // before (the edits above) and after
    EXPECT_EQ (clip.clearLocks (ClipKind::page, 1), text ("NO LOCKS ON PAGE 2"));

    // Three steps with two locks each make the 6 reported; the lock on step 17 is already gone.
    // Step 60 lies past the track's length of 32 and is cleared and counted as well.
    for (int s : { 0, 5, 60 })
        for (int target : { 1, 2 })
            step (3, s).setLock (target, 0.3f);
    EXPECT_EQ (clip.clearLocks (ClipKind::track, 3), text ("CLR LK T4  (6 LOCKS)"));
    step (3, 5).setLock (1, 0.3f);
    EXPECT_EQ (clip.clearLocks (ClipKind::step, 5), text ("CLR LK S6  (1 LOCK)"));
    // One lock on the first track and one on the last step of the last track, so the total of 2
    // needs the whole pattern searched. The index -1 again means the current pattern.
    step (0, 5).setLock (1, 0.3f);
    step (15, 63).setLock (1, 0.3f);
    EXPECT_EQ (clip.clearLocks (ClipKind::pattern, -1), text ("CLR LK PAT A01  (2 LOCKS)"));

    EXPECT_EQ (clip.clearLocks (ClipKind::track, 16), text ("INVALID TRACK"));
    EXPECT_EQ (clip.clearLocks (ClipKind::step, 64), text ("INVALID STEP"));
    EXPECT_EQ (clip.clearLocks (ClipKind::page, 4), text ("INVALID PAGE"));
    EXPECT_EQ (clip.clearLocks (ClipKind::machine, 0), text ("NO LOCKS THERE"));
}

// The arguments are track, knob on the shown page and step, with -1 for all the steps of the
// track. The count is of steps that lost this knob's lock.
TEST_F (ClipboardTest, ClearingOneKnobsLockCountsStepsOverTheTrack)
{
    showPage (tfx); // knob 4 is FLTF, lock target 9
    for (int s : { 0, 3, 7, 20, 50 })
    {
        // Target 9 sits between two others on each step, so removing it has to leave the
        // neighbours on both sides in place.
        step (2, s).setLock (1, 0.2f);
        step (2, s).setLock (9, 0.8f);
        step (2, s).setLock (14, 0.6f);
    }
    EXPECT_EQ (clip.clearKnobLock (2, 4, 7), text ("CLR LK FLTF S8"));
    EXPECT_EQ (clip.clearKnobLock (2, 4, 7), text ("NO FLTF LOCK ON S8"));
    // Five steps had the lock and step 8 lost it just above, which leaves 4.
    EXPECT_EQ (clip.clearKnobLock (2, 4, -1), text ("CLR LK FLTF T3  (4 STEPS)"));
    EXPECT_EQ (step (2, 50).lockCount, 2);
    EXPECT_EQ (step (2, 50).locks[0].param, 1);
    EXPECT_EQ (step (2, 50).locks[1].param, 14); // the later lock closes the gap
    EXPECT_EQ (clip.clearKnobLock (2, 4, -1), text ("NO FLTF LOCK ON T3"));

    step (6, 9).setLock (9, 0.5f);
    EXPECT_EQ (clip.clearKnobLock (6, 4, -1), text ("CLR LK FLTF T7  (1 STEPS)"));

    showPage (fx2);
    // Knob 1 of this page has no lock target, so the request ends there, before any step is
    // searched.
    EXPECT_EQ (clip.clearKnobLock (2, 1, -1), text ("SLOP TAKES NO LOCK"));
    EXPECT_EQ (clip.clearKnobLock (16, 4, -1), text ("INVALID TRACK"));
    EXPECT_EQ (clip.clearKnobLock (2, 2, 64), text ("INVALID STEP"));
}
