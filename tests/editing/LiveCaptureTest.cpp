// What the tick makes of caught steps and pad presses.
#include "editing/EditingRig.h"

namespace
{
using tarvo::test::EditingTest;

// Adding 2 keeps a named pattern apart from a bare step number: packed (0, 4) is 516, while a
// plain 4 names no pattern and leaves the choice to the capture. Pattern 3, step 4 gives 1284.
int packed (int pattern, int step)
{
    return (pattern + 2) * 256 + step;
}
} // namespace

TEST_F (EditingTest, ARecordedStepLandsInThePatternItWasPlayedFromWithItsLock)
{
    r.bank.pattern (3).tracks[6].steps[4].velocity = 0.3f;
    // The lock is caught first and waits for a step on the same track, here track 6, to carry it.
    r.live.catchLock (6, 2, 0.7f);
    r.live.catchPackedStep (6, packed (3, 4));
    r.capture.applyRecordedSteps();

    const auto& s = r.bank.pattern (3).tracks[6].steps[4];
    EXPECT_EQ (s.trig, 1);
    EXPECT_FLOAT_EQ (s.velocity, 0.3f) << "the stored velocity stays";
    ASSERT_NE (s.lockFor (2), nullptr);
    EXPECT_FLOAT_EQ (*s.lockFor (2), 0.7f);
    // The edit is counted on pattern 3, where the step landed, and not on pattern 0, which is the
    // current one.
    EXPECT_EQ (r.bank.revision (3), 1u);
    EXPECT_EQ (r.bank.revision (0), 0u);
    EXPECT_EQ (r.stored, 1);
    EXPECT_TRUE (r.sequencer.installPending());
}

TEST_F (EditingTest, ARecordedStepNeverExtendsATrackAndItsLockIsDropped)
{
    r.live.catchLock (1, 0, 0.4f);
    // Step 30 lies beyond the track's 16 steps, so it is dropped whole, with no store and no
    // hand-over.
    r.live.catchPackedStep (1, packed (0, 30));
    r.capture.applyRecordedSteps();
    EXPECT_EQ (r.step (1, 30).trig, 0);
    EXPECT_EQ (r.track (1).length, 16);
    EXPECT_EQ (r.stored, 0);
    EXPECT_FALSE (r.sequencer.installPending());

    // A valid step on the same track with no new lock: a lock left waiting from the dropped step
    // would attach itself here.
    r.live.catchPackedStep (1, packed (0, 3));
    r.capture.applyRecordedSteps();
    EXPECT_EQ (r.step (1, 3).trig, 1);
    EXPECT_EQ (r.step (1, 3).lockCount, 0) << "the dropped lock does not come back";
}

TEST_F (EditingTest, ALockIsTakenOnlyWithItsStep)
{
    r.live.catchLock (2, 1, 0.6f); // the step is still on its way
    // Applying with no step caught must leave the waiting lock in place, or the step that arrives
    // next would lose it.
    r.capture.applyRecordedSteps();
    r.live.catchPackedStep (2, packed (0, 5));
    r.capture.applyRecordedSteps();
    ASSERT_NE (r.step (2, 5).lockFor (1), nullptr);
    EXPECT_FLOAT_EQ (*r.step (2, 5).lockFor (1), 0.6f);
}

TEST_F (EditingTest, AFullStepKeepsItsTrigAndRefusesTheRecordedLock)
{
    // With the slots used up and target 20 not among them, the lock needs room the step does not
    // have. The trig is still recorded and stored.
    r.fillLocks (r.step (0, 2));
    r.live.catchLock (0, 20, 0.1f);
    r.live.catchPackedStep (0, packed (0, 2));
    r.capture.applyRecordedSteps();
    EXPECT_EQ (r.step (0, 2).trig, 1);
    EXPECT_EQ (r.step (0, 2).lockFor (20), nullptr);
    EXPECT_EQ (r.stored, 1);
}

TEST (LiveCaptureTarget, StepsCaughtPastTheSwitchLandInThePendingPattern)
{
    // A bare step goes to the queued pattern if there is one, whether or not the switch has been
    // folded in, and otherwise to the current pattern 0. A named pattern wins over the queue, and
    // one out of range, such as 200, falls back to the current.
    const struct { const char* name; int queued; bool started; int packedStep; int expected; } kCases[] = {
        { "queued, not started", 9, false, 4, 9 },
        { "queued and started: folded first", 9, true, 4, 9 },
        { "nothing queued", -1, false, 4, 0 },
        { "a pattern out of range", -1, false, (200 + 2) * 256 + 4, 0 },
        { "a named pattern", 9, false, packed (12, 4), 12 },
    };
    for (const auto& c : kCases)
    {
        SCOPED_TRACE (c.name);
        auto rig = std::make_unique<tarvo::test::EditingRig>();
        if (c.queued >= 0)
            rig->queue (c.queued, c.started);
        rig->live.catchPackedStep (7, c.packedStep);
        rig->capture.applyRecordedSteps();
        EXPECT_EQ (rig->bank.pattern (c.expected).tracks[7].steps[4].trig, 1);
        EXPECT_EQ (rig->bank.revision (c.expected), 1u);
    }
}

TEST_F (EditingTest, PadsToggleStepsOfTheShownPageOnTheSelectedTrack)
{
    r.live.selectedTrack = 3;
    r.panel.stepPage = 1;
    r.midi.padVelocities[0] = 500;
    // A press with velocity 0 still switches the step on, at the floor of 0.01, so the step is not
    // left silent.
    r.midi.padVelocities[3] = 0;
    r.midi.padsPressed = (1u << 0) | (1u << 3);
    r.capture.applyPads();

    EXPECT_EQ (r.step (3, 16).trig, 1);
    EXPECT_FLOAT_EQ (r.step (3, 16).velocity, 0.5f);
    EXPECT_EQ (r.step (3, 19).trig, 1);
    EXPECT_FLOAT_EQ (r.step (3, 19).velocity, 0.01f);
    // Pads, unlike recorded steps, lengthen the track to reach the step: page 1, pad 3 is step 19,
    // which needs 20 steps.
    EXPECT_EQ (r.track (3).length, 20);
    EXPECT_EQ (r.midi.padsPressed.load(), 0u);
    // Two pads taken in one applyPads make one edit, one store and one hand-over.
    EXPECT_EQ (r.bank.revision (0), 1u);
    EXPECT_EQ (r.stored, 1);
    EXPECT_TRUE (r.sequencer.installPending());

    // Set by hand to show that switching a step off also clears its accent.
    r.step (3, 19).accent = 1;
    r.midi.padsPressed = 1u << 3;
    r.capture.applyPads();
    EXPECT_EQ (r.step (3, 19).trig, 0);
    EXPECT_EQ (r.step (3, 19).accent, 0);
}

TEST_F (EditingTest, APadChoosesAPatternOfTheShownBankAndNoPressEditsNothing)
{
    r.bank.bankShown = 1;
    r.midi.padPatternSelect = 3;
    r.capture.applyPads();
    // 1 * 16 + 3 = 19.
    EXPECT_EQ (r.bank.currentIndex(), 19);
    EXPECT_EQ (r.midi.padPatternSelect.load(), -1);
    // Choosing a pattern is no edit, so nothing is stored and the revision of the chosen pattern
    // stays at 0.
    EXPECT_EQ (r.stored, 0);
    EXPECT_EQ (r.bank.revision (19), 0u);
}
