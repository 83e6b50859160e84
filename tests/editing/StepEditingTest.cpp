// Step toggles, Euclidean fills, shifts and the per-step settings.
#include "editing/EditingRig.h"

#include "editing/StepEdits.h"

namespace
{
using tarvo::test::EditingTest;
using tarvo::test::trigs;
using Setting = tarvo::PatternEditing::StepSetting;

// Gives the step values that differ from those of a reset step, so both a reset and a kept setting
// show. It doesn't touch trig; the caller sets that.
void decorate (tarvo::seq::Step& s)
{
    s.velocity = 0.4f;
    s.micro = -5;
    s.probability = 60;
    s.slide = s.mute = s.accent = 1;
    s.ratchet = 6;
    s.condition = 3;
    s.setLock (9, 0.25f);
}

void expectExtrasReset (const tarvo::seq::Step& s)
{
    // None of these values is negative, so one sum of 0 proves them all 0. The neutral ratchet is
    // 1, not 0. The first lock slot is looked at too, since a count of 0 alone could leave old
    // data in it.
    EXPECT_EQ (s.slide + s.mute + s.accent + s.condition + s.lockCount, 0);
    EXPECT_EQ (s.ratchet, 1);
    EXPECT_EQ (s.locks[0].param, 0);
    EXPECT_EQ (s.locks[0].value, 0.0f);
}

// The numbers are those decorate writes; change them in both places.
void expectKeptBasics (const tarvo::seq::Step& s)
{
    EXPECT_FLOAT_EQ (s.velocity, 0.4f);
    EXPECT_EQ (s.micro, -5);
    EXPECT_EQ (s.probability, 60);
}
} // namespace

TEST_F (EditingTest, ToggleOffAndOnKeepsVelocityMicroAndProbabilityOnly)
{
    decorate (r.step (0, 2));
    r.step (0, 2).trig = 1;
    e.toggleStep (0, 2, 0.9f);
    EXPECT_EQ (r.step (0, 2).trig, 0);
    expectExtrasReset (r.step (0, 2));
    expectKeptBasics (r.step (0, 2));

    // A negative velocity means that none is given: the step keeps its own, here the 0.4 from
    // before it was switched off.
    e.toggleStep (0, 2, -1.0f);
    EXPECT_EQ (r.step (0, 2).trig, 1);
    expectKeptBasics (r.step (0, 2));
}

TEST_F (EditingTest, ToggleOnTakesAVelocityClampedAboveZero)
{
    // Velocities from 0 up are clamped to 0.01 to 1, so a step switched on is not silent. With -1
    // the step's own value stays, which is 0.8 for a fresh step. The cases use different steps, so
    // every toggle switches on.
    const struct { float given, stored; } kCases[] = { { 0.001f, 0.01f }, { 0.0f, 0.01f }, { 0.5f, 0.5f }, { 3.0f, 1.0f }, { -1.0f, 0.8f } };
    for (int k = 0; k < 5; ++k)
    {
        e.toggleStep (3, k, kCases[k].given);
        EXPECT_FLOAT_EQ (r.step (3, k).velocity, kCases[k].stored) << kCases[k].given;
    }
}

TEST_F (EditingTest, ToggleAddressesTheShownPageAndGrowsTheTrack)
{
    r.panel.stepPage = 1;
    // A page holds 16 steps: step 3 on page 1 is 16 + 3 = 19, and the track grows to 20 to include
    // it.
    e.toggleStep (4, 3, 0.8f);
    EXPECT_EQ (r.step (4, 19).trig, 1);
    EXPECT_EQ (r.track (4).length, 20);

    // Track and step are clamped, not refused.
    r.panel.stepPage = 3;
    // The page is added before the clamp: 48 + 40 = 88 becomes 63, and below 48 - 80 = -32 becomes
    // 0. The second call thus reaches the first step of the track, not the first of the page.
    e.toggleStep (99, 40, 0.8f);
    EXPECT_EQ (r.step (15, 63).trig, 1);
    EXPECT_EQ (r.track (15).length, 64);
    e.toggleStep (-5, -80, 0.8f);
    EXPECT_EQ (r.step (0, 0).trig, 1);
}

TEST_F (EditingTest, ToggleMarksThePatternButLeavesTheHandOverToItsCaller)
{
    // The revision counts the change, but no pattern waits for the sequencer: a caller that wants
    // the toggle heard has to hand it over.
    e.toggleStep (0, 0, 0.8f);
    EXPECT_EQ (r.bank.revision (0), 1u);
    EXPECT_FALSE (r.sequencer.installPending());
}

TEST (EuclideanFill, PulsesFallWhereTheAccumulatorWraps)
{
    // Step s is on where (s * pulses) % length is below pulses. For 3 in 8 the remainders are 0,
    // 3, 6, 1, 4, 7, 2, 5, which gives steps 0, 3 and 6. Pulses are held between 0 and the length,
    // so 99 in 12 fills all and -2 none.
    const struct { int length, pulses; const char* steps; } kCases[] = {
        { 8, 3, "x..x..x." },
        { 8, 5, "x.x.xx.x" },
        { 16, 4, "x...x...x...x..." },
        { 5, 2, "x..x." },
        { 12, 99, "xxxxxxxxxxxx" },
        { 8, 0, "........" },
        { 8, -2, "........" },
        { 7, 7, "xxxxxxx" },
        { 1, 1, "x" },
    };
    for (const auto& c : kCases)
    {
        tarvo::seq::Track t;
        t.length = c.length;
        // All steps start switched on, so the fill has to clear the gaps as well as set the
        // pulses.
        for (int s = 0; s < c.length; ++s)
            t.steps[s].trig = 1;
        tarvo::edit::euclideanFill (t, c.pulses);
        EXPECT_EQ (trigs (t, c.length), c.steps) << c.pulses << "/" << c.length;
    }
}

TEST_F (EditingTest, EuclideanFillResetsStepsOffKeepsStepsOnAndTouchesNothingBeyond)
{
    r.track (0).length = 8;
    // Three pulses in 8 fall on steps 0, 3 and 6. Step 0 therefore stays on, step 1 goes off, and
    // step 9 lies beyond the length.
    for (int s : { 0, 1, 9 })
    {
        decorate (r.step (0, s));
        r.step (0, s).trig = 1;
    }
    e.euclideanFill (0, 3);
    expectExtrasReset (r.step (0, 1));
    EXPECT_EQ (r.step (0, 0).lockCount, 1) << "a step left on keeps its settings";
    EXPECT_EQ (r.step (0, 0).ratchet, 6);
    EXPECT_EQ (r.step (0, 9).trig, 1) << "beyond the length";
    EXPECT_EQ (r.step (0, 9).lockCount, 1);
    EXPECT_EQ (r.track (0).length, 8);
}

TEST_F (EditingTest, EuclideanFillOfNoPulsesClearsTheTrackAndLengthZeroCountsAsOne)
{
    r.track (0).length = 12;
    r.step (0, 5).trig = 1;
    decorate (r.step (0, 5));
    e.euclideanFill (0, 0);
    EXPECT_EQ (trigs (r.track (0), 12), "............");
    expectExtrasReset (r.step (0, 5));

    r.track (1).length = 0;
    // The length of 0 is raised to 1 first and the 4 pulses are then cut to that one step, hence
    // 1/1 in the message.
    EXPECT_EQ (e.euclideanFill (1, 4), "TRACK 2: EUCLID 1/1");
    EXPECT_EQ (r.track (1).length, 1);
    EXPECT_EQ (r.step (1, 0).trig, 1);
}

TEST_F (EditingTest, ShiftRotatesWholeStepsAndBackAgain)
{
    r.track (0).length = 4;
    r.step (0, 0).trig = 1;
    r.step (0, 3).setLock (2, 0.3f);
    // Step 5 lies outside the length of 4 and must stay put while the four steps rotate. The
    // pattern lock belongs to the track and doesn't move with its steps.
    r.step (0, 5).trig = 1;
    r.track (0).patternLocks.set (4, 0.6f);
    const auto original = tarvo::test::copyOf (r.bank.current());

    e.shiftTrack (0, 1);
    EXPECT_EQ (trigs (r.track (0), 6), ".x...x");
    EXPECT_EQ (r.step (0, 0).lockCount, 1) << "step 4 moved to step 1 with its lock";
    e.shiftTrack (0, -1);
    EXPECT_TRUE (tarvo::test::same (*original, r.bank.current()));

    // To the left the first step wraps round to the last: the trig goes from 0 to 3 and the lock
    // from 3 to 2.
    e.shiftTrack (0, -1);
    EXPECT_EQ (trigs (r.track (0), 6), "...x.x");
    EXPECT_EQ (r.step (0, 2).lockCount, 1);
    EXPECT_TRUE (r.track (0).patternLocks.has (4));
    EXPECT_EQ (r.track (0).length, 4);
}

TEST_F (EditingTest, ShiftOfAOneStepTrackMovesNothing)
{
    r.track (2).length = 1;
    r.step (2, 0).trig = 1;
    r.step (2, 1).trig = 0;
    EXPECT_EQ (e.shiftTrack (2, 1), "TRACK 3: SHIFT >");
    EXPECT_EQ (trigs (r.track (2), 2), "x.");
    // A shift that moves nothing still answers with its message but does not mark the pattern as
    // changed.
    EXPECT_EQ (r.bank.revision (0), 0u);
}

TEST_F (EditingTest, StepSettingsSwitchTheStepOnAndGrowTheTrack)
{
    EXPECT_EQ (e.setStepSetting (1, 40, Setting::probability, 30), "STEP 41 30 %");
    EXPECT_EQ (r.step (1, 40).trig, 1);
    EXPECT_EQ (r.step (1, 40).probability, 30);
    EXPECT_EQ (r.track (1).length, 41);

    e.setStepSetting (1, 2, Setting::condition, 12);
    e.setStepSetting (1, 2, Setting::ratchet, 8);
    e.setStepSetting (1, 2, Setting::micro, 11);
    // Accent and mute end up on although 0 is passed: for these two the value given is not what is
    // stored.
    e.setStepSetting (1, 2, Setting::accent, 0);
    e.setStepSetting (1, 2, Setting::mute, 0);
    const auto& s = r.step (1, 2);
    EXPECT_EQ (s.condition, 12);
    EXPECT_EQ (s.ratchet, 8);
    EXPECT_EQ (s.micro, 11);
    EXPECT_EQ (s.accent, 1);
    EXPECT_EQ (s.mute, 1);
    EXPECT_EQ (r.track (1).length, 41);
}

TEST_F (EditingTest, AnUnknownSettingOnlySwitchesTheStepOnAndHandsItOver)
{
    // 9 names no setting, so the message is empty and the ratchet keeps its 1. The step has still
    // changed by being switched on, and that change is handed over.
    EXPECT_EQ (e.setStepSetting (0, 20, (Setting) 9, 4), "");
    EXPECT_EQ (r.step (0, 20).trig, 1);
    EXPECT_EQ (r.step (0, 20).ratchet, 1);
    EXPECT_EQ (r.track (0).length, 21);
    EXPECT_TRUE (r.sequencer.installPending());
}
