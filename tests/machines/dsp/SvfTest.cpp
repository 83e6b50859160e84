// The state-variable filter: tuning clamps, coefficients and responses.
#include "machines/dsp/Svf.h"

#include <gtest/gtest.h>
#include <cmath>
#include <limits>

using tarvo::dsp::Svf;

namespace
{
constexpr double kPi = 3.14159265358979323846;

// Peak amplitude of the chosen output for a sine at freq, after the filter settles.
float sineGain (Svf f, double freq, float Svf::Out::*output)
{
    f.clear();
    float peak = 0.0f;
    const int n = static_cast<int> (f.sampleRate); // one second
    for (int i = 0; i < n; ++i)
    {
        const auto o = f.tick (static_cast<float> (std::sin (2.0 * kPi * freq * i / f.sampleRate)));
        if (i > n / 2)
            peak = std::max (peak, std::abs (o.*output));
    }
    return peak;
}
} // namespace

TEST (Svf, NewFilterState)
{
    const Svf f;
    EXPECT_EQ (f.sampleRate, 48000.0);
    EXPECT_EQ (f.k, 1.0f);
    EXPECT_EQ (f.a1, 0.0f);
    EXPECT_EQ (f.a2, 0.0f);
    EXPECT_EQ (f.a3, 0.0f);
    EXPECT_EQ (f.ic1, 0.0f);
    EXPECT_EQ (f.ic2, 0.0f);
}

TEST (Svf, CoefficientsAndFrequencyClamps)
{
    Svf f;
    f.sampleRate = 192000.0;
    f.set (1000.0f, 2.0f);
    const double g = std::tan (kPi * 1000.0 / 192000.0);
    EXPECT_FLOAT_EQ (f.k, 0.5f);
    EXPECT_FLOAT_EQ (f.a1, static_cast<float> (1.0 / (1.0 + g * (g + 0.5))));
    EXPECT_FLOAT_EQ (f.a2, static_cast<float> (g) * f.a1);
    EXPECT_FLOAT_EQ (f.a3, static_cast<float> (g) * f.a2);

    struct Case { float asked, used; };
    const Case kCases[] = { { 3.0f, 10.0f }, { -50.0f, 10.0f }, { std::numeric_limits<float>::quiet_NaN(), 10.0f },
                            { 1.0e6f, 86400.0f }, { 86400.0f, 86400.0f }, { 10.0f, 10.0f } };
    for (const auto& c : kCases)
    {
        Svf a, b;
        a.sampleRate = b.sampleRate = 192000.0;
        a.set (c.asked, 1.0f);
        b.set (c.used, 1.0f);
        EXPECT_EQ (a.a1, b.a1) << c.asked;
        EXPECT_EQ (a.a2, b.a2) << c.asked;
    }

    Svf fixed;
    fixed.setDamping (500.0f, 1.0f / 1.4f);
    Svf byQ;
    byQ.set (500.0f, 1.4f);
    EXPECT_FLOAT_EQ (fixed.a1, byQ.a1);
}

TEST (Svf, SetKeepsTheStates)
{
    Svf f;
    f.set (1000.0f, 1.0f);
    f.tick (1.0f);
    const float ic1 = f.ic1, ic2 = f.ic2;
    ASSERT_NE (ic1, 0.0f);
    f.set (2000.0f, 3.0f);
    EXPECT_EQ (f.ic1, ic1);
    EXPECT_EQ (f.ic2, ic2);
    f.clear();
    EXPECT_EQ (f.ic1, 0.0f);
    EXPECT_EQ (f.ic2, 0.0f);
}

TEST (Svf, LowBandAndHighPassResponses)
{
    Svf f;
    f.sampleRate = 48000.0;
    f.set (1000.0f, 2.0f);

    // At the cutoff the band-pass peaks at Q; low- and high-pass meet there.
    EXPECT_NEAR (sineGain (f, 1000.0, &Svf::Out::bp), 2.0f, 0.02f);
    EXPECT_NEAR (sineGain (f, 1000.0, &Svf::Out::lp), 2.0f, 0.02f);
    EXPECT_NEAR (sineGain (f, 1000.0, &Svf::Out::hp), 2.0f, 0.02f);

    // Two octaves away each side falls by about 24 dB (12 dB per octave).
    EXPECT_NEAR (sineGain (f, 50.0, &Svf::Out::lp), 1.0f, 0.01f);
    EXPECT_LT (sineGain (f, 4000.0, &Svf::Out::lp), 0.08f);
    EXPECT_NEAR (sineGain (f, 10000.0, &Svf::Out::hp), 1.0f, 0.03f);
    EXPECT_LT (sineGain (f, 250.0, &Svf::Out::hp), 0.08f);

    // DC: the low-pass settles on the input, the high-pass on 0.
    f.clear();
    Svf::Out o {};
    for (int i = 0; i < 48000; ++i)
        o = f.tick (1.0f);
    EXPECT_NEAR (o.lp, 1.0f, 1e-4f);
    EXPECT_NEAR (o.hp, 0.0f, 1e-4f);
    EXPECT_NEAR (o.bp, 0.0f, 1e-4f);
}
