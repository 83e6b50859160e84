// How often the processor's tick runs: often while audio runs or work is pending, seldom when idle.
#include "project/TickCadence.h"

#include <gtest/gtest.h>

using tarvo::TickCadence;

// Each case asks for the next interval with a time in milliseconds and a flag for pending work,
// and expects either the busy or the idle one. A block carries no time, so its age counts from the
// first query after it, here 1400.
TEST (TickCadence, IdleUnlessAudioRanLatelyOrWorkIsPending)
{
    TickCadence cadence;
    EXPECT_EQ (cadence.nextIntervalMs (1000, false), TickCadence::kIdleMs) << "no audio yet";
    EXPECT_EQ (cadence.nextIntervalMs (1200, true), TickCadence::kBusyMs) << "an edit settles";

    cadence.blockProcessed();
    EXPECT_EQ (cadence.nextIntervalMs (1400, false), TickCadence::kBusyMs) << "audio runs";
    EXPECT_EQ (cadence.nextIntervalMs (1400 + TickCadence::kAudioGoneMs - 1, false), TickCadence::kBusyMs);
    EXPECT_EQ (cadence.nextIntervalMs (1400 + TickCadence::kAudioGoneMs, false), TickCadence::kIdleMs)
        << "a second without blocks: idle again";

    cadence.blockProcessed();
    EXPECT_EQ (cadence.nextIntervalMs (0xFFFFFF00u, false), TickCadence::kBusyMs);
    // From 0xFFFFFF00 to 0x10 is 0x110, or 272 ms, in unsigned arithmetic.
    EXPECT_EQ (cadence.nextIntervalMs (0x00000010u, false), TickCadence::kBusyMs) << "the counter wraps";
}
