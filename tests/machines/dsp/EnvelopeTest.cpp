// The envelope coefficient forms.
#include "machines/dsp/Envelope.h"

#include <gtest/gtest.h>
#include <cmath>
#include <limits>

using namespace tarvo::dsp;

// Checks the four decay coefficients by applying them as an envelope would, one multiplication per
// sample, and comparing the level after T with the target of each form. The other tests pin the
// inputs that must give 0 and the loudness factor of the sample rate.
TEST (Envelope, CoefficientsReachTheirLevelAfterT)
{
    struct Case { float (*form) (double, double); double level; };
    const Case kCases[] = { { c60, 0.001 }, { c60Exact, 0.001 }, { cE, std::exp (-1.0) }, { c5, 0.05 } };
    for (const auto& c : kCases)
    {
        const double sr = 192000.0, t = 0.25;
        double env = 1.0;
        const float k = c.form (t, sr);
        for (int i = 0; i < static_cast<int> (t * sr); ++i)
            env *= k;
        EXPECT_NEAR (env / c.level, 1.0, 5e-3) << c.level; // float coefficient rounding over 48000 samples
    }
    EXPECT_FLOAT_EQ (c60 (1.0, 48000.0), static_cast<float> (std::exp (-6.9078f / 48000.0)));
    EXPECT_FLOAT_EQ (c60Exact (1.0, 48000.0), static_cast<float> (std::exp (-6.907755f / 48000.0)));
    // Over 480 samples the constants 6.9078 and 6.907755 give exponents about 9e-8 apart, just
    // enough to show in a float near 1. Over the 48000 samples used above, the difference would be
    // lost in rounding.
    EXPECT_NE (c60 (0.01, 48000.0), c60Exact (0.01, 48000.0));
}

TEST (Envelope, BelowOneSampleTheCoefficientIsZero)
{
    for (auto form : { c60, c60Exact, cE, c5 })
    {
        EXPECT_EQ (form (0.5 / 48000.0, 48000.0), 0.0f);
        EXPECT_EQ (form (0.0, 48000.0), 0.0f);
        EXPECT_EQ (form (-1.0, 48000.0), 0.0f);
        EXPECT_EQ (form (std::numeric_limits<double>::quiet_NaN(), 48000.0), 0.0f);
        EXPECT_GT (form (1.0 / 48000.0, 48000.0), 0.0f);
    }
}

TEST (Envelope, RateLoudnessIsOneAt192k)
{
    EXPECT_EQ (rateLoudness (192000.0), 1.0f);
    EXPECT_FLOAT_EQ (rateLoudness (48000.0), 0.5f);
}
