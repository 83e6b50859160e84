// The track LFO: its shapes, depth, speed law, modes and random levels.
#include "engine/Lfo.h"

#include <gtest/gtest.h>

#include <cmath>

using tarvo::dsp::Lfo;

namespace
{
// Runs the LFO by itself, one next() call per sample at 48 kHz. The result is a factor: 1 leaves
// the destination as it is, and full depth takes it down to 0. The phase goes from 0 to 1 in a
// cycle and grows by the increment on each running call, so the increment times 48000 is the
// frequency in Hz. A hit is given by setting the retrigger flag, which the following next() acts
// on.
Lfo preparedLfo (float speed, float depth, float mix, int shape1, int shape2, int mode)
{
    Lfo lfo;
    lfo.prepare (48000.0);
    lfo.configure (speed, depth, mix, shape1, shape2, mode);
    return lfo;
}
} // namespace

TEST (LfoTest, ShapesAtKnownPhases)
{
    struct Case
    {
        int shape;
        float phase, expected;
    };
    // SAW rises from -1, so phase 0.75 gives 2 * 0.75 - 1 = 0.5. LIN falls from 1, so 0.25 gives
    // 0.5. RND ignores the phase and returns the level passed in, 0.125.
    const Case kCases[] = {
        { Lfo::kTri, 0.0f, 0.0f },   { Lfo::kTri, 0.25f, 1.0f },  { Lfo::kTri, 0.5f, 0.0f },
        { Lfo::kTri, 0.75f, -1.0f }, { Lfo::kSaw, 0.0f, -1.0f },  { Lfo::kSaw, 0.75f, 0.5f },
        { Lfo::kSqr, 0.49f, 1.0f },  { Lfo::kSqr, 0.5f, -1.0f },  { Lfo::kLin, 0.25f, 0.5f },
        { Lfo::kExp, 0.0f, 1.0f },   { Lfo::kExp, 1.0f, 2.0f * std::exp (-5.0f) - 1.0f },
        { Lfo::kRnd, 0.3f, 0.125f }, { 9, 0.25f, 1.0f }, // unknown shapes read as TRI
    };
    for (const auto& c : kCases)
        EXPECT_NEAR (Lfo::shapeAt (c.shape, c.phase, 0.125f), c.expected, 1e-6f) << c.shape << " at " << c.phase;
}

TEST (LfoTest, DepthZeroGivesOneAndFreezesThePhase)
{
    Lfo lfo = preparedLfo (127, 0, 0, Lfo::kSqr, Lfo::kSqr, Lfo::kFree);
    for (int i = 0; i < 100; ++i)
        EXPECT_EQ (lfo.next(), 1.0f);
    EXPECT_EQ (lfo.phase, 0.0f);
}

TEST (LfoTest, SpeedRunsExponentiallyFromAHundredthToTwentyHertz)
{
    // The range spans a factor of 400, so the middle of the knob is 0.05 * sqrt (400) = 1 Hz.
    // Speeds outside 0 to 127 are held at the ends.
    const std::pair<float, double> kCases[] = { { 0.0f, 0.05 }, { 63.5f, 1.0 }, { 127.0f, 20.0 }, { 500.0f, 20.0 }, { -3.0f, 0.05 } };
    for (auto [speed, hertz] : kCases)
        EXPECT_NEAR (preparedLfo (speed, 127, 0, 0, 0, 0).increment * 48000.0, hertz, hertz * 1e-4) << speed;
}

TEST (LfoTest, FullDepthSquareSwingsBetweenFullValueAndZero)
{
    Lfo lfo = preparedLfo (127, 127, 0, Lfo::kSqr, Lfo::kSqr, Lfo::kFree); // 20 Hz: 2400 samples a cycle
    float highest = 0.0f, lowest = 1.0f;
    for (int i = 0; i < 4800; ++i)
    {
        const float v = lfo.next();
        // The square turns at 1200 and 2400. The readings come from the end of each half, 1001 to
        // 1199 and 2201 to 2399, so a smoothed edge has time to settle.
        if (i % 2400 > 1000 && i % 2400 < 1200)
            highest = std::max (highest, v);
        if (i % 2400 > 2200)
            lowest = std::min (lowest, v);
    }
    EXPECT_NEAR (highest, 1.0f, 1e-3f);
    EXPECT_NEAR (lowest, 0.0f, 1e-3f);
}

TEST (LfoTest, MixMorphsBetweenTheTwoShapes)
{
    // The three run at one speed from the same phase, so they can be compared sample by sample.
    // Mix 63.5 is the middle of 0 to 127 and gives the mean of the two shapes.
    Lfo tri = preparedLfo (20, 127, 0, Lfo::kTri, Lfo::kSaw, Lfo::kFree);
    Lfo saw = preparedLfo (20, 127, 127, Lfo::kTri, Lfo::kSaw, Lfo::kFree);
    Lfo half = preparedLfo (20, 127, 63.5f, Lfo::kTri, Lfo::kSaw, Lfo::kFree);
    for (int i = 0; i < 20000; ++i)
    {
        const float a = tri.next(), b = saw.next(), m = half.next();
        ASSERT_NEAR (m, 0.5f * (a + b), 1e-4f) << i;
    }
}

TEST (LfoTest, TrigRestartsThePhaseAndHoldKeepsTheValueOfTheHit)
{
    Lfo trig = preparedLfo (100, 127, 0, Lfo::kSaw, Lfo::kSaw, Lfo::kTrig);
    for (int i = 0; i < 3000; ++i)
        trig.next();
    trig.retrigger = true;
    trig.next();
    // The restart sets the phase to 0 and the same call then advances it, so one increment is
    // left.
    EXPECT_NEAR (trig.phase, trig.increment, 1e-7f);

    Lfo hold = preparedLfo (100, 127, 0, Lfo::kTri, Lfo::kTri, Lfo::kHold);
    for (int i = 0; i < 500; ++i)
        hold.next();
    // The 500 samples before have moved the phase, so the held value is one taken in mid-cycle.
    hold.retrigger = true;
    const float taken = hold.next();
    for (int i = 0; i < 5000; ++i)
        ASSERT_EQ (hold.next(), taken);
    EXPECT_LT (taken, 1.0f);
}

TEST (LfoTest, RandomShapeDrawsANewLevelEachCycleFromItsSeed)
{
    Lfo a = preparedLfo (127, 127, 0, Lfo::kRnd, Lfo::kRnd, Lfo::kFree);
    Lfo b = a;
    a.seed (128016109u);
    b.seed (128016109u);
    EXPECT_EQ (a.random, b.random);
    EXPECT_GE (a.random, -1.0f);
    EXPECT_LT (a.random, 1.0f);

    const float first = a.random;
    for (int i = 0; i < 2401; ++i) // past one 20 Hz cycle
        a.next();
    EXPECT_NE (a.random, first);
}
