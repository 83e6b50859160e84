// Step locks, pattern locks and the two track parameters.
#include "editing/EditingRig.h"

#include "machines/ParamIds.h"

#include <limits>

namespace
{
using tarvo::test::EditingTest;
using Result = tarvo::PatternEditing::LockResult;
} // namespace

TEST_F (EditingTest, StepLockSwitchesTheShownStepOnWithItsValueClamped)
{
    r.panel.stepPage = 1;
    // Page 1 puts key 4 on step 16 + 4 = 20, which lengthens the track to 21. The value 1.7 is
    // brought down to 1.0.
    EXPECT_EQ (e.lockStep (2, 4, 9, 1.7f), Result::done);
    const auto& s = r.step (2, 20);
    EXPECT_EQ (s.trig, 1);
    EXPECT_EQ (r.track (2).length, 21);
    ASSERT_NE (s.lockFor (9), nullptr);
    EXPECT_EQ (*s.lockFor (9), 1.0f);
    EXPECT_TRUE (r.sequencer.installPending());
}

TEST_F (EditingTest, ANinthLockChangesNothingButAHeldTargetIsReplaced)
{
    auto& s = r.step (0, 5);
    r.fillLocks (s);
    // A copy of the whole pattern is compared afterwards, which also catches a trig or length
    // changed before the lock was refused.
    const auto before = tarvo::test::copyOf (r.bank.current());
    EXPECT_EQ (e.lockStep (0, 5, 20, 0.3f), Result::noFreeLock);
    EXPECT_TRUE (tarvo::test::same (*before, r.bank.current())) << "not even the trig";
    EXPECT_FALSE (r.sequencer.installPending());
    EXPECT_EQ (r.bank.revision (0), 0u);

    // Target 6 already has a slot, so its value is replaced and the count stays at 8. This write
    // succeeds and therefore switches the step on.
    EXPECT_EQ (e.lockStep (0, 5, 6, 0.9f), Result::done);
    EXPECT_EQ (s.lockCount, 8);
    EXPECT_FLOAT_EQ (*s.lockFor (6), 0.9f);
    EXPECT_EQ (s.trig, 1);
}

TEST_F (EditingTest, StepLocksWithBadArgumentsAreRefused)
{
    // Valid are tracks and keys 0 to 15 and targets 0 to 33. NaN has to be refused separately,
    // because it compares false with both ends of a range and clamping cannot be relied on to
    // repair it.
    const struct { int track, key, target; float value; } kCases[] = {
        { 16, 0, 0, 0.5f }, { -1, 0, 0, 0.5f }, { 0, 16, 0, 0.5f }, { 0, -1, 0, 0.5f },
        { 0, 0, -1, 0.5f }, { 0, 0, 34, 0.5f }, { 0, 0, 0, std::numeric_limits<float>::quiet_NaN() },
    };
    for (const auto& c : kCases)
    {
        EXPECT_EQ (e.lockStep (c.track, c.key, c.target, c.value), Result::invalid) << c.track << " " << c.key << " " << c.target;
        EXPECT_EQ (r.bank.revision (0), 0u);
    }
}

TEST_F (EditingTest, PatternLocksAreSetAndCleared)
{
    // 33 is the highest target, and -2.0 is raised to 0.0. A lock at 0 is still a lock, which is
    // why the mask is checked apart from the value.
    EXPECT_TRUE (e.setPatternLock (3, 33, -2.0f));
    EXPECT_TRUE (r.track (3).patternLocks.has (33));
    EXPECT_EQ (r.track (3).patternLocks.values[33], 0.0f);
    EXPECT_TRUE (e.setPatternLock (3, 10, 0.7f));
    // One bit per target in a 64-bit mask; the 1 must be 64 bits wide before the shift, since bit
    // 33 does not fit in 32.
    EXPECT_EQ (r.track (3).patternLocks.mask, (uint64_t { 1 } << 33) | (uint64_t { 1 } << 10));

    EXPECT_TRUE (e.clearPatternLock (3, 10));
    EXPECT_FALSE (r.track (3).patternLocks.has (10));
    EXPECT_EQ (r.track (3).patternLocks.values[10], 0.0f);
    EXPECT_EQ (r.step (3, 0).trig, 0) << "pattern locks switch no step on";
}

TEST (PatternLocks, RefusalsHandNothingOver)
{
    const struct { bool set; int track, target; } kCases[] = {
        { true, 16, 0 }, { true, -1, 0 }, { true, 0, 34 }, { true, 0, -1 },
        { false, 16, 0 }, { false, 0, 34 }, { false, 0, 5 }, // nothing to clear at 5
    };
    for (const auto& c : kCases)
    {
        // A new rig for each row, so a pending install or a raised revision cannot come from an
        // earlier one.
        auto rig = std::make_unique<tarvo::test::EditingRig>();
        auto& e = rig->editing;
        EXPECT_FALSE (c.set ? e.setPatternLock (c.track, c.target, 0.5f) : e.clearPatternLock (c.track, c.target));
        EXPECT_FALSE (rig->sequencer.installPending());
        EXPECT_EQ (rig->bank.revision (0), 0u);
    }
}

TEST_F (EditingTest, MuteTogglesAsOneGestureAndEnvelopeDestinationReadsBack)
{
    // getRawParameterValue gives the value in the parameter's own range, and the lambda loads it
    // afresh at each call.
    const auto mute = [this] { return r.host.tree.getRawParameterValue (tarvo::ParamIds::mute (4))->load(); };
    e.toggleTrackMute (4);
    EXPECT_EQ (mute(), 1.0f);
    e.toggleTrackMute (4);
    EXPECT_EQ (mute(), 0.0f);
    // Tracks out of range are ignored when written, and the reads further down answer 0 for them.
    e.toggleTrackMute (16);
    e.toggleTrackMute (-1);

    e.setEnvelopeDestination (4, 2);
    EXPECT_EQ (e.envelopeDestination (4), 2);
    // The neighbouring track keeps its destination, so the setting belongs to track 4 alone.
    EXPECT_EQ (e.envelopeDestination (3), 0);
    EXPECT_EQ (e.envelopeDestination (16), 0);
    EXPECT_EQ (e.trackDirection (16), 0);
}
