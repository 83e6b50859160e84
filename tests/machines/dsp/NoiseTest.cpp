// The xorshift32 noise generator and the per-note reseeding.
#include "machines/dsp/Noise.h"

#include <gtest/gtest.h>

using namespace tarvo::dsp;

// Pins the noise generator to exact states, since the sound of a note depends on its seed bit for
// bit, and checks the range and mean of a long run. The later tests follow noteSeed(), which forms
// counter x multiplier + constant, advances the counter, and replaces a result of 0.
TEST (Noise, XorshiftSequenceAndSampleScale)
{
    // Steps of xorshift32 from 1, computed by hand.
    struct Step { std::uint32_t state; float sample; };
    // The samples fit state / 2^31 - 1, for example 2647435461 / 2147483648 - 1 = 0.2328.
    const Step kSteps[] = { { 270369u, -0.99987411f }, { 67634689u, -0.96850514f }, { 2647435461u, 0.23280811f } };
    std::uint32_t x = 1u;
    for (const auto& s : kSteps)
    {
        const float n = nextNoise (x);
        EXPECT_EQ (x, s.state);
        EXPECT_NEAR (n, s.sample, 1e-7f);
    }
    std::uint32_t y = kNoiseSeed;
    nextNoise (y);
    EXPECT_EQ (y, 0x510C4619u);
}

TEST (Noise, SamplesStayInRangeAndAverageNearZero)
{
    std::uint32_t x = kNoiseSeed;
    double sum = 0.0;
    float lo = 1.0f, hi = -1.0f;
    constexpr int kCount = 200000;
    for (int i = 0; i < kCount; ++i)
    {
        const float n = nextNoise (x);
        // A state of 0 would stay 0 for good.
        ASSERT_NE (x, 0u);
        lo = std::min (lo, n);
        hi = std::max (hi, n);
        sum += n;
    }
    EXPECT_GE (lo, -1.0f);
    EXPECT_LE (hi, 1.0f - 1.0f / 8388608.0f);
    EXPECT_LT (lo, -0.999f);
    EXPECT_GT (hi, 0.999f);
    EXPECT_NEAR (sum / kCount, 0.0, 0.01);
}

TEST (Noise, ReseedUsesTheCounterBeforeOrAfterItsIncrement)
{
    std::uint32_t k = 0u;
    EXPECT_EQ (noteSeed (reseed::kAnSnare, k), 0x5EED1EF0u);
    EXPECT_EQ (k, 1u);
    EXPECT_EQ (noteSeed (reseed::kAnSnare, k), 7919u + 0x5EED1EF0u);
    EXPECT_EQ (k, 2u);

    std::uint32_t after = 0u;
    // This rule raises the counter first, so a counter of 0 already contributes 1 x 7919; the
    // snare rule above gives its bare constant for the same counter.
    EXPECT_EQ (noteSeed (reseed::kPmTom, after), 7919u + 0x070A3000u);
    EXPECT_EQ (after, 1u);

    // Wrapping 32-bit arithmetic.
    std::uint32_t big = 3u;
    EXPECT_EQ (noteSeed (reseed::kAnClap, big), static_cast<std::uint32_t> (3ull * 0x9E3779B1ull + 0x5FE079B2ull));
}

TEST (Noise, ASeedComputingToZeroIsReplaced)
{
    // 1 x M + C wraps to 0 when C = -M.
    const ReseedRule zeroAtOne { 0x10000000u, 0xF0000000u, false };
    // The rule has to use the counter as it stands: raised to 2 first, it would give 0x10000000
    // and never meet the zero case.
    std::uint32_t k = 1u;
    EXPECT_EQ (noteSeed (zeroAtOne, k), kNoiseSeed);
    EXPECT_EQ (nonZeroSeed (0u), 0x9E3779B9u);
    EXPECT_EQ (nonZeroSeed (5u), 5u);
}
