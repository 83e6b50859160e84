// The rattle: resonator tuning, the pending strike and the impact rate.
#include "machines/room/Rattle.h"

#include <gtest/gtest.h>

#include <cmath>

using tarvo::room::Rattle;

namespace
{
// The sample rate is assigned before set because set derives the resonator coefficients from it.
// The decay is fixed at 5 ms, which the tuning test relies on.
Rattle rattle (float rate, float frequency, float spread)
{
    Rattle c;
    c.sampleRate = 48000.0;
    c.set (rate, frequency, 5.0f, spread);
    return c;
}

// Number of strikes over n samples at the given level (the strike index moves once per strike).
int countStrikes (Rattle& c, int n, float level)
{
    int strikes = 0;
    for (int i = 0; i < n; ++i)
    {
        // Comparing the index around one process call counts at most one strike per sample.
        const int before = c.nextIndex;
        c.process (level);
        if (c.nextIndex != before)
            ++strikes;
    }
    return strikes;
}
} // namespace

TEST (RoomRattle, LowResonatorsAreTunedToTwentyHertz)
{
    auto c = rattle (100.0f, 10.0f, 0.0f);
    // 6.9078 is ln 1000, so the radius loses 60 dB in 5 ms, or 240 samples: r = exp(-6.9078 /
    // 240), about 0.9716. The 10 Hz asked for is raised to 20 Hz in the cosine.
    const float r = (float) std::exp (-6.9078 / (5.0 * 0.001 * 48000.0));
    for (const auto& res : c.resonators)
    {
        EXPECT_FLOAT_EQ (res.b1, 2.0f * r * (float) std::cos (2.0 * M_PI * 20.0 / 48000.0));
        EXPECT_FLOAT_EQ (res.b2, -r * r);
    }
    // Spread detunes each resonator from the centre: the lowest down 12 %, the highest up 23 %.
    auto spread = rattle (100.0f, 1000.0f, 1.0f);
    EXPECT_FLOAT_EQ (spread.resonators[0].gain, (float) std::sin (2.0 * M_PI * 880.0 / 48000.0));
    EXPECT_FLOAT_EQ (spread.resonators[5].gain, (float) std::sin (2.0 * M_PI * 1230.0 / 48000.0));
}

TEST (RoomRattle, ZeroRateGivesOnlyThePendingStrike)
{
    // With a rate of 0 no random impact can occur, so the single strike counted comes from the
    // pending flag, which is used up by it.
    auto c = rattle (0.0f, 1000.0f, 0.5f);
    c.strikePending = true;
    EXPECT_EQ (countStrikes (c, 4800, 1.0f), 1);
    EXPECT_FALSE (c.strikePending);

    auto silent = rattle (0.0f, 1000.0f, 0.5f);
    for (int i = 0; i < 4800; ++i)
        ASSERT_EQ (silent.process (1.0f), 0.0f);
}

TEST (RoomRattle, ImpactsArriveAtTheRateTimesTheLevel)
{
    auto full = rattle (1000.0f, 1000.0f, 0.5f);
    // One second at 1000 impacts per second should give about 1000; the bounds allow 15 % for
    // chance. Half level halves the expectation to 500, with 20 % either way.
    const int atFull = countStrikes (full, 48000, 1.0f);
    EXPECT_GT (atFull, 850);
    EXPECT_LT (atFull, 1150);

    auto half = rattle (1000.0f, 1000.0f, 0.5f);
    const int atHalf = countStrikes (half, 48000, 0.5f);
    EXPECT_GT (atHalf, 400);
    EXPECT_LT (atHalf, 600);

    auto none = rattle (1000.0f, 1000.0f, 0.5f);
    EXPECT_EQ (countStrikes (none, 48000, 0.0f), 0);
}

TEST (RoomRattle, StrikesRingAndDieAway)
{
    auto c = rattle (0.0f, 2000.0f, 0.0f);
    c.strikePending = true;
    double early = 0.0, late = 0.0;
    for (int i = 0; i < 9600; ++i)
    {
        // The first 240 samples are one 5 ms decay time, so nearly all the energy must fall into
        // the early sum.
        const float y = c.process (1.0f);
        (i < 240 ? early : late) += (double) y * y;
    }
    EXPECT_GT (early, 0.0);
    EXPECT_LT (late, early * 1.0e-3);
}
