// The decaying high-passed noise burst.
#include "machines/dsp/NoiseClick.h"

#include <gtest/gtest.h>
#include <cmath>

using namespace tarvo::dsp;

// Compares the click with a hand-written model: white noise minus its one-pole low-pass, scaled by
// a level that falls exponentially. prepare() sets the rate and the low-pass coefficient, start()
// sets the level, its decay and the seed, and tick() then yields the samples. The tests also cover
// the state before start() and the extreme arguments.
TEST (NoiseClick, NewStateAndLowpassCoefficient)
{
    const NoiseClick c;
    EXPECT_EQ (c.sampleRate, 48000.0);
    EXPECT_EQ (c.level, 0.0f);
    EXPECT_EQ (c.levelCoefficient, 0.0f);
    EXPECT_EQ (c.lowpass, 0.0f);
    EXPECT_EQ (c.lowpassCoefficient, 0.15f);
    EXPECT_EQ (c.noise, 0x9E3779B9u);

    EXPECT_EQ (NoiseClick::lowpassCoefficientFor (192000.0), 0.15f);
    // The coefficient belongs to 192 kHz, so one step at 48 kHz must do the work of 192000 / 48000
    // = 4 steps: 1 - 0.85^4 = 0.478.
    EXPECT_FLOAT_EQ (NoiseClick::lowpassCoefficientFor (48000.0), 1.0f - std::pow (0.85f, 4.0f));
    EXPECT_FLOAT_EQ (NoiseClick::lowpassCoefficientFor (384000.0), 1.0f - std::sqrt (0.85f));

    NoiseClick p;
    p.prepare (176400.0);
    EXPECT_EQ (p.sampleRate, 176400.0);
    EXPECT_FLOAT_EQ (p.lowpassCoefficient, static_cast<float> (1.0 - std::pow (0.85, 192000.0 / 176400.0)));
}

TEST (NoiseClick, SilentUntilStartedAndDrawsNoNoise)
{
    NoiseClick c;
    const auto state = c.noise;
    for (int i = 0; i < 10; ++i)
        EXPECT_EQ (c.tick(), 0.0f);
    EXPECT_EQ (c.noise, state);
}

TEST (NoiseClick, BurstFollowsItsFormula)
{
    NoiseClick c;
    c.prepare (192000.0);
    c.start (0.001, 12345u);
    EXPECT_EQ (c.level, 1.0f);
    EXPECT_FLOAT_EQ (c.levelCoefficient, static_cast<float> (std::exp (-1.0 / 192.0)));

    std::uint32_t x = 12345u;
    float lowpass = 0.0f, level = 1.0f;
    for (int i = 0; i < 50; ++i)
    {
        const float n = nextNoise (x);
        // The output takes the low-pass and the level as they were before this sample; updating
        // either first would shift the model by one step.
        const float expected = level * (n - lowpass);
        lowpass += (n - lowpass) * 0.15f;
        level *= c.levelCoefficient;
        ASSERT_FLOAT_EQ (c.tick(), expected) << i;
    }

    // After T the level has fallen to 1/e.
    c.start (0.001, 1u);
    // 0.001 s at 192 kHz is 192 samples, and exp(-1/192) applied 192 times gives exp(-1).
    for (int i = 0; i < 192; ++i)
        c.tick();
    EXPECT_NEAR (c.level, std::exp (-1.0f), 1e-4f);
}

TEST (NoiseClick, ZeroSeedAndTooShortBurst)
{
    NoiseClick c;
    // Xorshift maps 0 to 0, so a zero seed would make the noise constant.
    c.start (0.01, 0u);
    EXPECT_EQ (c.noise, kNoiseSeed);

    // A burst shorter than one sample has coefficient 0: one sample, then silence.
    c.start (1.0e-6, 7u);
    EXPECT_NE (c.tick(), 0.0f);
    EXPECT_EQ (c.tick(), 0.0f);
}
