// The hybrid kick and wood: the harmonic shaper, noise and click, the glide
// and the wood's second hit.
#include "machines/hybrid/HarmonicShaper.h"
#include "machines/hybrid/HyKick.h"
#include "machines/hybrid/HyWood.h"
#include "tests/machines/MachineSignal.h"

#include <gtest/gtest.h>
#include <algorithm>
#include <cmath>

using namespace tarvo;
using tarvo::test::energy;
using tarvo::test::magnitudeAt;
using tarvo::test::renderMachine;

namespace
{
constexpr double kRate = 192000.0;
constexpr double kPi = 3.14159265358979323846;

// A prepared machine with its parameters set in order.
template <class M>
M prepared (std::initializer_list<float> values)
{
    M m;
    m.prepare (kRate, 512);
    tarvo::test::setParams (m, values);
    return m;
}

// HyWood parameters: pitch, decay, harm, nois, dual, dtime.
HyWood preparedWood (std::initializer_list<float> values) { return prepared<HyWood> (values); }

// HyKick parameters: pitch, bend, decay, nois, ndecay, harm, click.
HyKick preparedKick (std::initializer_list<float> values) { return prepared<HyKick> (values); }
} // namespace

TEST (HarmonicShaper, AmountZeroPassesTheSineAndOneAddsHarmonics)
{
    HarmonicShaper none, full, clamped;
    none.setAmount (0.0f);
    full.setAmount (1.0f);
    clamped.setAmount (3.0f);
    EXPECT_EQ (clamped.amount, 1.0f);

    for (int i = 0; i < 64; ++i)
    {
        const double theta = 2.0 * kPi * i / 64.0;
        const float s = (float) std::sin (theta);
        EXPECT_EQ (none.shape (s), s);
        // With s = cos(theta - pi/2) the polynomials give the 2nd..4th harmonics.
        const double t = theta - kPi / 2.0;
        const double expected = (std::cos (t) + 0.6 * std::cos (2 * t) + 0.45 * std::cos (3 * t) + 0.3 * std::cos (4 * t))
                                / std::sqrt (1.6525);
        EXPECT_NEAR (full.shape (s), expected, 1.0e-5);
    }
}

TEST (HybridMachines, WoodHarmonicsKeepTheLevel)
{
    // Harmonics are orthogonal and the shaper divides by their summed
    // weights, so the body keeps its energy whatever "harm" is.
    auto body = [] (float harm)
    {
        HyWood wood = preparedWood ({ 0.3f, 1.0f, harm, 0.0f, 0.0f, 0.4f });
        wood.trigger (1.0f);
        return renderMachine (wood, 19200);
    };
    const auto pure = body (0.0f);
    const auto rich = body (1.0f);
    const double f = 200.0 * std::pow (12.5, 0.3);

    EXPECT_NEAR (energy (rich), energy (pure), 0.02 * energy (pure));
    EXPECT_LT (magnitudeAt (pure, 2 * f, kRate), 0.01 * magnitudeAt (pure, f, kRate));
    EXPECT_GT (magnitudeAt (rich, 2 * f, kRate), 0.3 * magnitudeAt (rich, f, kRate));
}

TEST (HybridMachines, KickNoiseAndClickOnlyWhenAsked)
{
    auto note = [] (float nois, float click, int notes)
    {
        HyKick kick = preparedKick ({ 0.35f, 0.45f, 0.45f, nois, 0.35f, 0.25f, click });
        std::vector<float> out;
        for (int i = 0; i < notes; ++i)
        {
            kick.reset();
            kick.trigger (1.0f);
            out = renderMachine (kick, 4096);
        }
        return out;
    };

    // No noise drawn: every note is the same; with noise they differ.
    EXPECT_EQ (note (0.0f, 0.2f, 1), note (0.0f, 0.2f, 2));
    EXPECT_NE (note (0.5f, 0.2f, 1), note (0.5f, 0.2f, 2));

    // The click is a 4 kHz burst of a few milliseconds: what it adds to a
    // note peaks at 4 kHz and is gone after 5 ms.
    const auto withClick = note (0.0f, 1.0f, 1);
    const auto without = note (0.0f, 0.0f, 1);
    std::vector<float> click (withClick.size());
    for (size_t i = 0; i < click.size(); ++i)
        click[i] = withClick[i] - without[i];
    EXPECT_GT (energy (click, 0, 384), 1.0e6 * energy (click, 960));
    // At 4 kHz the sine crosses zero every 24 samples from its start.
    const float peak = *std::max_element (click.begin(), click.end());
    EXPECT_GT (peak, 0.1f);
    for (size_t half = 1; half <= 6; ++half)
    {
        EXPECT_LT (std::abs (click[24 * half - 1]), 1.0e-3f * peak) << half;
        EXPECT_GT (click[24 * half - 13] * (half % 2 ? 1.0f : -1.0f), 0.0f) << half;
    }
}

TEST (HybridMachines, KickGlideEndsWithin60Ms)
{
    // Longest decay (a quarter would be 300 ms) and the widest bend: after
    // 60 ms the pitch has come down 48 semitones, from 1760 to 110 Hz; a
    // 300 ms glide would still be near 275 Hz at 100 ms.
    HyKick kick = preparedKick ({ 1.0f, 1.0f, 1.0f, 0.0f, 0.35f, 0.0f, 0.0f });
    kick.trigger (1.0f);
    const auto out = renderMachine (kick, (int) (0.2 * kRate));

    // Count rising zero crossings between 100 and 200 ms.
    int crossings = 0;
    for (size_t i = (size_t) (0.1 * kRate); i + 1 < out.size(); ++i)
        crossings += out[i] < 0.0f && out[i + 1] >= 0.0f;
    EXPECT_NEAR (crossings, 11, 1);
}

TEST (HybridMachines, WoodSecondHitAfterTheFirstHasDied)
{
    // Shortest decay (8 ms), longest delay (160 ms): the first hit is gone
    // long before the second.
    HyWood single = preparedWood ({ 0.45f, 0.0f, 0.0f, 0.5f, 0.0f, 1.0f });
    single.trigger (1.0f);
    renderMachine (single, (int) (0.05 * kRate));
    EXPECT_FALSE (single.isActive()) << "dual 0 plays one hit";

    HyWood dual = preparedWood ({ 0.45f, 0.0f, 0.0f, 0.0f, 0.6f, 1.0f });
    dual.trigger (1.0f);
    const size_t hit = (size_t) std::lround (0.16 * kRate) - 1; // the N-th sample
    auto out = renderMachine (dual, (int) hit);
    EXPECT_TRUE (dual.isActive()) << "waiting, silent, for the second hit";
    EXPECT_LT (energy (out, (size_t) (0.05 * kRate)), 1.0e-20);

    out = renderMachine (dual, 4000);
    // The second hit restarts at the "dual" level, phase 0.
    const double f = 200.0 * std::pow (12.5, 0.45);
    EXPECT_NEAR (out[0], 0.576 * 0.6 * std::sin (2.0 * kPi * f / kRate), 1.0e-5);
    EXPECT_GT (energy (out), 0.0);
    EXPECT_FALSE (dual.isActive());
}

TEST (HybridMachines, WoodSecondHitTakesTheNextSeed)
{
    // A dual note uses two seeds, so the next note matches the third note of
    // an instance that played single hits.
    HyWood a = preparedWood ({ 0.45f, 0.0f, 0.0f, 1.0f, 0.5f, 0.0f });
    a.trigger (1.0f);
    renderMachine (a, 20000);
    a.setParam (4, 0.0f);
    a.trigger (1.0f);
    const auto afterDual = renderMachine (a, 2000);

    HyWood b = preparedWood ({ 0.45f, 0.0f, 0.0f, 1.0f, 0.0f, 0.0f });
    std::vector<float> third;
    for (int i = 0; i < 3; ++i)
    {
        b.trigger (1.0f);
        third = renderMachine (b, 2000);
    }
    EXPECT_EQ (afterDual, third);
}
