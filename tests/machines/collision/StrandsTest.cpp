// The collision strands: they fire on the falling crossing of their threshold only.
#include "machines/collision/Strands.h"

#include <gtest/gtest.h>

#include <vector>

using tarvo::collision::Strands;

namespace
{
// Strands with one common threshold (spread 0), so all six act together.
Strands strandsAt (float threshold)
{
    Strands b;
    b.setSampleRate (48000.0);
    b.set (threshold, 0.0f, 1000.0f, 1u);
    return b;
}

std::vector<float> run (Strands& b, const std::vector<float>& signal, float level)
{
    std::vector<float> out;
    for (float x : signal)
        out.push_back (b.process (x, level));
    return out;
}
} // namespace

TEST (CollisionStrands, FireOnlyOnTheSampleTheSignalFallsBackUnderTheThreshold)
{
    auto b = strandsAt (0.5f);
    const auto out = run (b, { 0.2f, 0.6f, -0.8f, 0.7f, 0.5f, 0.3f }, 1.0f);
    for (size_t i = 0; i < 4; ++i)
        EXPECT_EQ (out[i], 0.0f) << "sample " << i << " is above the threshold or before it";
    EXPECT_NE (out[4], 0.0f) << "0.5 is back at the threshold";
    for (size_t k = 0; k < (size_t) Strands::kStrands; ++k)
    {
        EXPECT_FALSE (b.armed[k]);
        EXPECT_EQ (b.peaks[k], 0.0f);
    }
}

TEST (CollisionStrands, ThresholdsScaleWithTheBodyLevel)
{
    auto b = strandsAt (0.5f);
    // At level 2 the threshold is 1: a signal reaching 0.9 never arms the strands.
    const auto out = run (b, { 0.9f, 0.2f, 0.9f, 0.0f }, 2.0f);
    for (float y : out)
        EXPECT_EQ (y, 0.0f);
    EXPECT_FALSE (b.armed[0]);
}

TEST (CollisionStrands, ZeroLevelReturnsSilenceAndKeepsTheStrands)
{
    for (const float level : { 0.0f, -1.0f })
    {
        auto b = strandsAt (0.5f);
        b.process (0.9f, 1.0f);
        const auto peaks = b.peaks;
        EXPECT_EQ (b.process (0.0f, level), 0.0f);
        EXPECT_TRUE (b.armed[0]);
        EXPECT_EQ (b.peaks, peaks);
    }
}

TEST (CollisionStrands, PeakBelowTheNewThresholdFiresNothing)
{
    auto b = strandsAt (0.5f);
    b.process (0.6f, 1.0f);                  // armed with peak 0.6 over threshold 0.5
    EXPECT_EQ (b.process (0.1f, 2.0f), 0.0f); // the threshold has risen to 1.0 above the peak
    EXPECT_FALSE (b.armed[0]);
}

TEST (CollisionStrands, SetSpreadsThresholdsAndClampsTheResonator)
{
    Strands b;
    b.setSampleRate (48000.0);
    b.set (0.1f, 4.0f, 50.0f, 0u);
    for (int k = 0; k < Strands::kStrands; ++k)
        EXPECT_FLOAT_EQ (b.thresholds[(size_t) k], 0.1f * (1.0f + 0.38f * (float) k));
    EXPECT_FLOAT_EQ (b.gain, 48000.0f / 200.0f);
    EXPECT_EQ (b.rng, tarvo::dsp::kNoiseSeed);

    b.set (0.1f, 0.0f, 40000.0f, 9u);
    EXPECT_FLOAT_EQ (b.gain, 1.0f / 0.45f);
    EXPECT_EQ (b.rng, 9u);
}
