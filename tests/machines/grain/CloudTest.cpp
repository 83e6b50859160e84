// The grain cloud: clamps of its settings, resonator tuning and grain timing.
#include "machines/grain/Cloud.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>

using tarvo::grain::Cloud;

namespace
{
// Drives the grain cloud directly and reads its public fields to check what set() derives from its
// arguments: resonator count, tuning, quality, level and mean interval. The timing tests then call
// next() sample by sample and follow the countdown. setSampleRate() comes before set(), because
// gains and intervals are computed from the rate.
Cloud preparedCloud (double rate = 48000.0)
{
    Cloud c;
    c.setSampleRate (rate);
    return c;
}
} // namespace

TEST (GrainCloud, ResonatorCountIsClampedToOneToFour)
{
    struct Case
    {
        int asked, used;
    };
    for (const Case c : { Case { 0, 1 }, { -3, 1 }, { 1, 1 }, { 2, 2 }, { 4, 4 }, { 5, 4 }, { 7, 4 } })
    {
        auto cloud = preparedCloud();
        // The arguments are grains per second, grain length in ms, centre in Hz, spread, jitter
        // and resonator count.
        cloud.set (100.0f, 5.0f, 3000.0f, 0.5f, 0.5f, c.asked);
        EXPECT_EQ (cloud.count, c.used) << "asked " << c.asked;
        // Resonators beyond the count must have a gain of 0, so the loop runs over all the slots
        // and not just those in use.
        for (int k = 0; k < Cloud::kMaxResonators; ++k)
            EXPECT_EQ (cloud.gains[(size_t) k] > 0.0f, k < c.used) << "asked " << c.asked << ", resonator " << k;
    }
}

TEST (GrainCloud, ResonatorsAreSpreadAroundTheCentre)
{
    // Offsets in octaves, scaled by the spread. At spread 0.6 the first resonator lies at 2000 x
    // 2^(-0.3), about 1625 Hz; a spread of 3 counts as 1.
    const float offsets[] = { -0.5f, -0.17f, 0.19f, 0.44f };
    for (const float spread : { 0.0f, 0.6f, 1.0f, 3.0f })
    {
        auto cloud = preparedCloud();
        cloud.set (100.0f, 5.0f, 2000.0f, spread, 0.0f, 4);
        const float m = std::min (spread, 1.0f);
        for (int k = 0; k < 4; ++k)
        {
            const float tuned = 48000.0f / cloud.gains[(size_t) k]; // gain is rate / frequency
            EXPECT_NEAR (tuned, 2000.0f * std::exp2 (offsets[k] * m), 0.01f) << "spread " << spread << ", resonator " << k;
        }
    }
}

TEST (GrainCloud, FrequenciesStayWithinTwentyHertzAndTheNyquistMargin)
{
    auto cloud = preparedCloud();
    cloud.set (100.0f, 5.0f, 5.0f, 0.0f, 0.0f, 4);
    EXPECT_FLOAT_EQ (48000.0f / cloud.gains[0], 20.0f);
    cloud.set (100.0f, 5.0f, 90000.0f, 0.0f, 0.0f, 4);
    // 90000 Hz is limited to 0.45 x 48000 = 21600 Hz.
    EXPECT_FLOAT_EQ (48000.0f / cloud.gains[0], 0.45f * 48000.0f);
}

TEST (GrainCloud, SlowRatesAndShortGrainsAreFloored)
{
    auto cloud = preparedCloud();
    cloud.set (0.2f, 5.0f, 3000.0f, 0.5f, 0.5f, 4);
    // 0.2 grains per second would mean 240000 samples between grains; the rate is held at 1 per
    // second, which gives 48000.
    EXPECT_FLOAT_EQ (cloud.meanInterval, 48000.0f);

    auto floored = preparedCloud();
    auto reference = preparedCloud();
    // A grain of 0.01 ms must give the same level and damping as one of 0.1 ms, the shortest in
    // use.
    floored.set (100.0f, 0.01f, 3000.0f, 0.5f, 0.5f, 4);
    reference.set (100.0f, 0.1f, 3000.0f, 0.5f, 0.5f, 4);
    EXPECT_EQ (floored.level, reference.level);
    EXPECT_EQ (floored.resonators[0].k, reference.resonators[0].k);
}

TEST (GrainCloud, LevelNeverExceedsItsBound)
{
    const float bound = 0.15915f / std::sqrt (0.12f);
    for (const float rate : { 0.0f, 1.0f, 50.0f, 5000.0f })
        for (const float grainMs : { 0.0f, 0.4f, 25.0f, 400.0f })
        {
            auto cloud = preparedCloud();
            cloud.set (rate, grainMs, 3000.0f, 0.5f, 0.5f, 4);
            // The small factor allows for float rounding when the level sits exactly on its bound.
            EXPECT_LE (cloud.level, bound * 1.000001f) << rate << " grains/s, " << grainMs << " ms";
        }
}

TEST (GrainCloud, SetKeepsTheRandomStateAndCountdown)
{
    auto cloud = preparedCloud();
    cloud.rng = 12345u;
    // Settings can change while the cloud sounds; resetting either value in set() would restart
    // the grain pattern at each change.
    cloud.countdown = 17.0f;
    cloud.set (100.0f, 5.0f, 3000.0f, 0.5f, 0.5f, 4);
    EXPECT_EQ (cloud.rng, 12345u);
    EXPECT_EQ (cloud.countdown, 17.0f);
}

TEST (GrainCloud, GrainsFollowTheMeanIntervalWithoutJitter)
{
    auto cloud = preparedCloud();
    cloud.set (480.0f, 5.0f, 3000.0f, 0.5f, 0.0f, 4); // a grain every 100 samples
    cloud.clearStates();

    int grains = 0;
    float previous = cloud.countdown;
    bool firstSampleSounds = false;
    for (int i = 0; i < 1000; ++i)
    {
        const float y = cloud.next();
        ASSERT_TRUE (std::isfinite (y));
        if (i == 0)
            firstSampleSounds = std::abs (y) > 0.0f; // the first grain falls on the first sample
        // The countdown falls from sample to sample and jumps up when a grain starts, so a rise
        // marks one grain. With an interval of 100 the grains fall on samples 0, 100 and so on to
        // 900, ten in 1000 samples.
        if (cloud.countdown > previous)
            ++grains;
        previous = cloud.countdown;
    }
    EXPECT_TRUE (firstSampleSounds);
    EXPECT_EQ (grains, 10);
}

TEST (GrainCloud, SameSeedGivesTheSameGrains)
{
    auto a = preparedCloud (192000.0);
    auto b = preparedCloud (192000.0);
    for (auto* c : { &a, &b })
    {
        c->set (300.0f, 3.0f, 5000.0f, 0.5f, 0.9f, 4);
        // The seed is set after set() and survives it; the jitter of 0.9 makes the timing depend
        // on the random state too.
        c->rng = 777u;
    }
    for (int i = 0; i < 4000; ++i)
        ASSERT_EQ (a.next(), b.next()) << "sample " << i;
}

TEST (GrainCloud, ResonatorQualityIsClampedToPointSixAndTwoThousand)
{
    struct Case
    {
        float centre, grainMs, quality;
    };
    // Q = pi f T / 6.9078 between the clamps: 3000 Hz ringing 5 ms.
    for (const Case c : { Case { 20.0f, 0.1f, 0.6f }, { 3000.0f, 5.0f, 3.14159265f * 3000.0f * 0.005f / 6.9078f }, { 10000.0f, 10000.0f, 2000.0f } })
    {
        auto cloud = preparedCloud();
        // With spread 0 and one resonator, resonator 0 is tuned exactly to the centre, so the
        // formula can use that frequency directly.
        cloud.set (100.0f, c.grainMs, c.centre, 0.0f, 0.0f, 1);
        EXPECT_FLOAT_EQ (cloud.resonators[0].k, 1.0f / c.quality) << c.centre << " Hz, " << c.grainMs << " ms";
    }
}
