// Scales and pitch of the tracks: messages, note names of sample tracks and transposition.
#include "EditingRig.h"

#include "machines/MachineRegistry.h"
#include "machines/ParamIds.h"

using namespace tarvo;
using namespace tarvo::test;

namespace
{
// rm_play's pitch is p1 in semitones -24..24: normalised (s + 24) / 48.
float semis (float s) { return (s + 24.0f) / 48.0f; }

// The machine is chosen by writing its registry index into the host's requested slot. The pitch
// code's answers in these tests depend on that choice, so call this before asking about pitch.
void playOn (EditingRig& rig, int track, const char* machine)
{
    rig.host.requested[(size_t) track].store (MachineRegistry::indexOfId (machine));
}

// Machine parameter 0 is the pitch for these machines. The value is normalised, so compare it with
// semis() and not with a semitone number.
float pitchOf (EditingRig& rig, int track)
{
    return rig.host.param (ParamIds::machineParam (track, 0)).getValue();
}

// These members only bind the free helpers to the fixture's rig. The free forms remain because the
// transposition table builds a rig of its own for each case.
class PitchTest : public EditingTest
{
protected:
    void play (int track, const char* machine) { playOn (r, track, machine); }
    float pitchParam (int track) { return pitchOf (r, track); }
};
} // namespace

TEST_F (PitchTest, ScaleAndKeyMessages)
{
    struct Case
    {
        int track, scale, key;
        const char* scaleText;
        const char* keyText;
    };
    // The last three rows are refused: track 16, scale 11 and key 12 are each one past the end,
    // and -1 is below the start. An empty text marks a refusal, while scale 10, key 11 and track
    // 15 are still accepted.
    const Case kCases[] = {
        { 2, 7, 1, "TRACK 3 SCALE: HARMONIC MINOR IN C#", "TRACK 3 KEY: C#" },
        { 2, 0, 6, "TRACK 3 SCALE: OFF", "TRACK 3 KEY: F#" },
        { 15, 10, 11, "TRACK 16 SCALE: BLUES IN B", "TRACK 16 KEY: B" },
        { 16, 2, 0, "", "" },
        { 0, 11, 12, "", "" },
        { 0, -1, -1, "", "" },
    };
    for (const auto& c : kCases)
    {
        SCOPED_TRACE (c.scaleText);
        // The key goes first because the scale message names it: with the order reversed, the
        // first row would announce the key that was set before C#.
        EXPECT_EQ (r.pitch.setKey (c.track, c.key), juce::String (c.keyText));
        EXPECT_EQ (r.pitch.setScale (c.track, c.scale), juce::String (c.scaleText));
        if (juce::String (c.scaleText).isNotEmpty())
        {
            EXPECT_EQ (r.pitch.trackScale (c.track), c.scale);
            EXPECT_EQ (r.pitch.trackKey (c.track), c.key);
        }
    }
    // Track 0 appears only in refused rows, so its scale must still be the initial 0.
    EXPECT_EQ (r.pitch.trackScale (0), 0) << "refused arguments change nothing";
}

TEST_F (PitchTest, NoteOfPitchOnlyOnSampleTracksInAScale)
{
    struct Case
    {
        const char* machine;
        int scale, key, root;
        float semitones;
        const char* note;
    };
    // The note is the sample's root plus the rounded pitch, moved into the scale if needed. With
    // root 60, 3.2 rounds to 3, which C major lacks, so it becomes 62, D4. With root 48, -12.4
    // rounds to -12 and gives 36, C2. An empty text means that no note name is offered.
    const Case kCases[] = {
        { "rm_play", 2, 0, -1, 0.0f, "C3" },    // no sample: root 48
        { "rm_play", 2, 0, 60, 3.2f, "D4" },    // Major: 3 is out, down to 2
        { "rm_loop", 10, 0, 60, 2.0f, "D#4" },  // Blues: 2 moves up to 3
        { "rm_bank", 1, 0, 48, -12.4f, "C2" },  // Chromatic rounds
        { "rm_play", 0, 0, 48, 0.0f, "" },      // no scale
        { "rm_wave", 2, 0, 48, 0.0f, "" },
        { "an_kick", 2, 0, 48, 0.0f, "" },
    };
    for (const auto& c : kCases)
    {
        SCOPED_TRACE (c.machine);
        play (4, c.machine);
        r.pitch.setScale (4, c.scale);
        r.pitch.setKey (4, c.key);
        // The root is copied into the lambda, so the callback kept in the rig does not depend on
        // the loop variable.
        r.pitch.sampleRoot = [root = c.root] (int) { return root; };
        EXPECT_EQ (r.pitch.noteOfPitch (4, semis (c.semitones)), juce::String (c.note));
    }
    // Track index 16 is one past the last track and gives an empty text, not a note.
    EXPECT_EQ (r.pitch.noteOfPitch (16, 0.5f), juce::String());
}

TEST_F (PitchTest, TransposingNotesIsAllOrNothing)
{
    struct Case
    {
        const char* name;
        int n;
        float lockA, lockB; // pitch locks (semitones) of steps 1 and 5; NAN = no lock
        bool stepBOn;
        bool patternLock;
        const char* message;
        float expectA, expectB, expectPattern;
    };
    const float none = NAN;
    // In the refused case 23 + 24 passes the top of 24, so step 1 stays at -20 although its own 4
    // would have fitted. With step 5 off, the same move succeeds and leaves that step's lock at
    // 23. The pattern lock moves only if a step that is on has no pitch lock of its own and so
    // relies on it.
    const Case kCases[] = {
        { "both move", 2, 0.0f, 10.0f, true, false, "NOTES +2", 2.0f, 12.0f, none },
        { "down", -1, 0.0f, 10.0f, true, false, "NOTES -1", -1.0f, 9.0f, none },
        { "one at the top refuses all", 24, -20.0f, 23.0f, true, false, "NOTES: LIMIT", -20.0f, 23.0f, none },
        { "a step that is off does not count", 24, -20.0f, 23.0f, false, false, "NOTES +24", 4.0f, 23.0f, none },
        { "unlocked step moves the pattern lock", 3, 0.0f, none, true, true, "NOTES +3", 3.0f, none, 3.0f },
        { "every step locked: pattern lock stays", 3, 0.0f, 1.0f, true, true, "NOTES +3", 3.0f, 4.0f, 0.0f },
        { "no lock to move", 3, none, none, true, false, "NOTES: NONE", none, none, none },
    };
    for (const auto& c : kCases)
    {
        SCOPED_TRACE (c.name);
        // A fresh rig for each case keeps the locks and trigs of one row from reaching the next.
        auto rig = std::make_unique<EditingRig>();
        playOn (*rig, 0, "rm_play");
        auto& t = rig->track (0);
        t.steps[1].trig = 1;
        t.steps[5].trig = c.stepBOn ? 1 : 0;
        if (! std::isnan (c.lockA))
            t.steps[1].setLock (0, semis (c.lockA));
        if (! std::isnan (c.lockB))
            t.steps[5].setLock (0, semis (c.lockB));
        if (c.patternLock)
            t.patternLocks.set (0, semis (0.0f));
        // Taken before the call, because transposing notes may move locks only and never the
        // machine's pitch parameter.
        const float pitchBefore = pitchOf (*rig, 0);
        juce::String message;
        // The space in "NOTES " separates the outcomes: "NOTES +2" means true, while "NOTES:
        // LIMIT" and "NOTES: NONE" have a colon there and mean false.
        EXPECT_EQ (rig->pitch.transposeNotes (0, c.n, &message), juce::String (c.message).startsWith ("NOTES ")) << message;
        EXPECT_EQ (message, juce::String (c.message));
        // A missing lock is read as NAN, the same mark the table uses, so one helper can check
        // both a value and its absence.
        const auto lock = [&] (int s) { return t.steps[s].lockFor (0) != nullptr ? *t.steps[s].lockFor (0) : NAN; };
        const auto expect = [&] (float actual, float semitones) {
            // NAN compares unequal even to itself, so an expected absence needs its own test
            // before the numeric comparison.
            if (std::isnan (semitones))
                EXPECT_TRUE (std::isnan (actual));
            else
                EXPECT_NEAR (actual, semis (semitones), 1.0e-5f);
        };
        expect (lock (1), c.expectA);
        expect (lock (5), c.expectB);
        expect (t.patternLocks.has (0) ? t.patternLocks.values[0] : NAN, c.expectPattern);
        EXPECT_EQ (pitchOf (*rig, 0), pitchBefore) << "the track's pitch itself stays";
    }
}

TEST_F (PitchTest, TransposingNotesRefusals)
{
    // The text starts as "x" so that an empty result proves the call cleared it, even for a
    // transposition by zero.
    juce::String message = "x";
    EXPECT_FALSE (r.pitch.transposeNotes (0, 0, &message));
    EXPECT_EQ (message, juce::String());
    // The message pointer may be left out, as here with a track index out of range.
    EXPECT_FALSE (r.pitch.transposeNotes (16, 2));
    play (0, "an_clap"); // no pitch
    EXPECT_FALSE (r.pitch.transposeNotes (0, 2, &message));
    EXPECT_EQ (message, juce::String ("NOTES: NONE"));
}

TEST_F (PitchTest, TransposingAllPatternsMovesEveryPitchLockAndClamps)
{
    play (2, "rm_play");
    r.host.param (ParamIds::machineParam (2, 0)).setValueNotifyingHost (semis (0.0f));
    // Pattern 40 is edited without being the current one. Its locks sit on steps that are off and
    // beyond the length of 16, which transposeNotes would pass over but this call must move.
    auto& other = r.bank.pattern (40).tracks[2];
    other.length = 16;
    other.steps[50].setLock (0, semis (0.0f)); // off and beyond the length
    other.steps[51].setLock (0, semis (20.0f));
    other.patternLocks.set (0, semis (-3.0f));
    r.track (2).steps[0].setLock (0, semis (1.0f));
    // Read after the setup and before the call, so a different number later can only come from the
    // transposition.
    const auto revision = r.bank.revision (40);

    // Unlike transposeNotes, this moves the pitch parameter as well and clamps instead of
    // refusing: 20 + 12 stops at 24, normalised 1.0, while -3 becomes 9 and 1 becomes 13.
    EXPECT_EQ (r.pitch.transposeAllPatterns (2, 12), juce::String ("T3 PITCH +12 ALL PATT"));
    EXPECT_NEAR (*other.steps[50].lockFor (0), semis (12.0f), 1.0e-5f);
    EXPECT_NEAR (*other.steps[51].lockFor (0), 1.0f, 1.0e-6f) << "clamped at the top, no refusal";
    EXPECT_NEAR (other.patternLocks.values[0], semis (9.0f), 1.0e-5f);
    EXPECT_NEAR (*r.track (2).steps[0].lockFor (0), semis (13.0f), 1.0e-5f);
    EXPECT_NEAR (pitchParam (2), semis (12.0f), 1.0e-5f);
    EXPECT_NE (r.bank.revision (40), revision);
    // One store covers the whole run over the patterns, not one for each pattern touched.
    EXPECT_EQ (r.stored, 1);

    EXPECT_EQ (r.pitch.transposeAllPatterns (2, -5), juce::String ("T3 PITCH -5 ALL PATT"));
    play (2, "an_clap");
    EXPECT_EQ (r.pitch.transposeAllPatterns (2, 1), juce::String ("NO PITCH ON THIS MACHINE"));
    // The machine still has no pitch here, yet the text is empty: a transposition by zero is
    // turned away before the machine is looked at.
    EXPECT_EQ (r.pitch.transposeAllPatterns (2, 0), juce::String());
    EXPECT_EQ (r.pitch.transposeAllPatterns (-1, 3), juce::String());
}

TEST_F (PitchTest, APlayedNoteLocksTheStepsPitch)
{
    play (1, "rm_play");
    r.host.param (ParamIds::machineParam (1, 0)).setValueNotifyingHost (semis (2.0f));
    struct Case
    {
        int step, note;
        float expected; // semitones
    };
    // Note 60 stands for the track's own pitch, here 2 semitones. Note 67 adds 7 and gives 9; note
    // 0 would give -58 and is clamped to -24. Step 20 lies beyond the 16 steps, and is written
    // without lengthening the track.
    const Case kCases[] = { { 3, 60, 2.0f }, { 20, 67, 9.0f }, { 4, 0, -24.0f } };
    for (const auto& c : kCases)
    {
        EXPECT_TRUE (r.pitch.lockStepPitch (1, c.step, c.note));
        const auto& s = r.step (1, c.step);
        EXPECT_EQ (s.trig, 1);
        ASSERT_NE (s.lockFor (0), nullptr);
        EXPECT_NEAR (*s.lockFor (0), semis (c.expected), 1.0e-5f) << c.note;
    }
    EXPECT_EQ (r.track (1).length, 16) << "the length stays";

    r.fillLocks (r.step (1, 30)); // eight locks, one on the pitch: replaced
    // Step 31 is emptied and then filled with eight locks on targets 1 to 8, leaving none on the
    // pitch, target 0. A ninth lock does not fit, but the call still returns true.
    r.step (1, 31).lockCount = 0;
    for (int target = 1; target <= 8; ++target)
        r.step (1, 31).setLock (target, 0.5f);
    EXPECT_TRUE (r.pitch.lockStepPitch (1, 31, 72));
    EXPECT_EQ (r.step (1, 31).lockFor (0), nullptr) << "no room for a pitch lock";
    // Step indices end at 63, so 64 is refused even though the machine has a pitch.
    EXPECT_FALSE (r.pitch.lockStepPitch (1, 64, 60));
    play (1, "an_clap");
    EXPECT_FALSE (r.pitch.lockStepPitch (1, 3, 60));
}
