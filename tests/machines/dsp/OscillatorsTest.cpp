// The polynomial sine and the polyBLEP square.
#include "machines/dsp/Oscillators.h"

#include <gtest/gtest.h>
#include <cmath>

using namespace tarvo::dsp;

namespace
{
// The worst difference of a sine form from sin(2 pi p) over p = i / divisor, i from first to last.
template <typename Form>
float worstError (Form form, int first, int last, float divisor)
{
    float worst = 0.0f;
    for (int i = first; i <= last; ++i)
    {
        const float p = static_cast<float> (i) / divisor;
        worst = std::max (worst, std::abs (form (p) - static_cast<float> (std::sin (kTwoPi * p))));
    }
    return worst;
}
} // namespace

TEST (PolySine, MatchesTheSineEverywhere)
{
    EXPECT_LT (worstError (polySine, -20000, 20000, 7919.0f), 2e-6f);
    EXPECT_LT (worstError (polySineSeries, -20000, 20000, 7919.0f), 2e-6f);
    // Far phases (a deep modulation) lose no accuracy: the whole turns come off exactly.
    for (float p : { 1000.3f, -1000.3f, 65536.125f, -4194303.75f })
    {
        EXPECT_NEAR (polySine (p), std::sin (kTwoPi * static_cast<double> (p)), 2e-6) << p;
        EXPECT_NEAR (polySineSeries (p), std::sin (kTwoPi * static_cast<double> (p)), 2e-6) << p;
    }
    EXPECT_EQ (polySine (0.0f), 0.0f);
    EXPECT_FLOAT_EQ (polySine (0.25f), 1.0f);
    EXPECT_FLOAT_EQ (polySine (0.75f), -1.0f);
    EXPECT_FLOAT_EQ (polySine (-0.25f), -1.0f);
    EXPECT_NEAR (polySine (0.5f), 0.0f, 1e-7f);
}

// The feedback form covers a phase below one turn plus or minus half a turn,
// ends included, as closely as the rounding form.
TEST (PolySine, TurnFormMatchesTheSineOverItsRange)
{
    EXPECT_LT (worstError (polySineNearTurn, -4000, 12000, 8000.0f), 2e-6f);
    EXPECT_FLOAT_EQ (polySineNearTurn (1.25f), 1.0f);
    EXPECT_FLOAT_EQ (polySineNearTurn (-0.25f), -1.0f);
    EXPECT_NEAR (polySineNearTurn (0.5f), 0.0f, 1e-7f);
}

// The coarse form stays within 7e-6 of the sine over every turn, far phases
// included, and is odd and zero at the half turns.
TEST (PolySine, CoarseFormMatchesTheSineWithinItsBound)
{
    EXPECT_LT (worstError (polySineCoarse<float>, -20000, 20000, 7919.0f), 7e-6f);
    for (float p : { 1000.3f, -1000.3f, 65536.125f, -4194303.75f })
        EXPECT_NEAR (polySineCoarse (p), std::sin (kTwoPi * static_cast<double> (p)), 7e-6) << p;
    for (float t : { 0.1f, 0.25f, 0.37f, 0.5f })
        EXPECT_EQ (polySineNearCoarse (-t), -polySineNearCoarse (t)) << t;
    EXPECT_EQ (polySineNearCoarse (0.0f), 0.0f);
    EXPECT_EQ (polySineNearCoarse (0.5f), 0.0f);
}

// The bank form follows the single square to rounding, at every increment
// the banks use (up to 0.45) and at a standing oscillator (0).
TEST (PolyBlep, BankFollowsTheSingleSquare)
{
    const float increments[6] = { 0.0f, 0.001f, 0.0123f, 0.1f, 0.3f, 0.45f };
    float inverses[6];
    float bankPhases[6], phases[6];
    for (int k = 0; k < 6; ++k)
    {
        inverses[k] = blepInverse (increments[k]);
        bankPhases[k] = phases[k] = 0.11f * static_cast<float> (k);
    }
    float worst = 0.0f;
    for (int i = 0; i < 20000; ++i)
    {
        float out[6];
        blepSquares (bankPhases, increments, inverses, out);
        for (int k = 0; k < 6; ++k)
        {
            worst = std::max (worst, std::abs (out[k] - blepSquare (phases[k], increments[k])));
            ASSERT_EQ (bankPhases[k], phases[k]);
        }
    }
    EXPECT_LT (worst, 1e-5f);
    EXPECT_EQ (blepInverse (0.0f), 0.0f);
}

TEST (PolyBlep, CorrectionShape)
{
    const float d = 0.1f;
    EXPECT_FLOAT_EQ (polyBlep (0.0f, d), -1.0f);
    EXPECT_FLOAT_EQ (polyBlep (0.05f, d), -0.25f);
    EXPECT_FLOAT_EQ (polyBlep (0.5f, d), 0.0f);
    EXPECT_NEAR (polyBlep (0.95f, d), 0.25f, 1e-6f);
    EXPECT_NEAR (polyBlep (0.99999f, d), 1.0f, 1e-3f);
    EXPECT_EQ (polyBlep (d, d), 0.0f);
    EXPECT_EQ (polyBlep (1.0f - d, d), 0.0f);
}

TEST (PolyBlep, SquareIsBoundedBalancedAndSoftened)
{
    float phase = 0.0f;
    const float d = 440.0f / 48000.0f;
    double sum = 0.0;
    float lo = 0.0f, hi = 0.0f;
    int edgeSamples = 0;
    const int n = 48000;
    for (int i = 0; i < n; ++i)
    {
        const float y = blepSquare (phase, d);
        ASSERT_GE (phase, 0.0f);
        ASSERT_LT (phase, 1.0f);
        sum += y;
        lo = std::min (lo, y);
        hi = std::max (hi, y);
        if (std::abs (y) < 0.99f)
            ++edgeSamples;
    }
    EXPECT_NEAR (sum / n, 0.0, 0.01);
    EXPECT_LE (hi, 1.0f + 1e-6f);
    EXPECT_GE (lo, -1.0f - 1e-6f);
    EXPECT_GT (edgeSamples, 440); // each edge is spread over samples

    // Well inside a half period the square is plain.
    float p = 0.2f;
    EXPECT_EQ (blepSquare (p, 0.01f), 1.0f);
    p = 0.7f;
    EXPECT_EQ (blepSquare (p, 0.01f), -1.0f);
    // Just after the wrap the rising edge is softened: 1 + b(0.005) = 0.75.
    p = 0.995f;
    EXPECT_NEAR (blepSquare (p, 0.01f), 0.75f, 1e-4f);
    EXPECT_NEAR (p, 0.005f, 1e-6f);
}
