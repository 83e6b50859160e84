// The track chain stages: EQ, filter with width and slope, tremolo, drive,
// bit and sample-rate reduction, transient shaping and the DC blocker.
#include "engine/chain/BitReducer.h"
#include "engine/chain/DcBlocker.h"
#include "engine/chain/Drive.h"
#include "engine/chain/RateReducer.h"
#include "engine/chain/TrackEq.h"
#include "engine/chain/TrackFilter.h"
#include "engine/chain/TransientShaper.h"
#include "engine/chain/Tremolo.h"
#include "machines/dsp/Svf.h"

#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <vector>

using namespace tarvo::dsp;

namespace
{
// Sends fixed noise, sines, ramps and steps through each chain stage one sample at a time. The
// output is held against a known figure, against a second instance set up another way, or against
// a reference built from plain Svf filters. run and amplitudeAt take the stage as a function, and
// the lambdas capture by reference, so filter state lives in the test's own objects and carries on
// between calls. Comparisons are exact where both sides should do the same arithmetic, and have a
// tolerance where the reference gets there by another route.
constexpr double kRate = 192000.0;

// A deterministic broadband test signal.
std::vector<float> noise (int n)
{
    std::vector<float> x ((size_t) n);
    std::uint32_t s = 12345u;
    for (auto& v : x)
    {
        // Unsigned arithmetic wraps at 2^32 by definition, so each platform gets the same
        // sequence, and each call starts again from the same seed.
        s = s * 1664525u + 1013904223u;
        // The upper 24 bits fit a float exactly. Divided by 2^23 and shifted down by 1 they cover
        // -1 up to just below 1.
        v = static_cast<float> (s >> 8) / 8388608.0f - 1.0f;
    }
    return x;
}

// Calls the stage once per sample, in order. A stage with memory is left where the signal ended,
// so a second run on the same object does not start fresh.
std::vector<float> run (const std::vector<float>& x, const std::function<float (float)>& stage)
{
    std::vector<float> y (x.size());
    for (size_t i = 0; i < x.size(); ++i)
        y[i] = stage (x[i]);
    return y;
}

// Steady-state peak for a sine of amplitude 1, which makes the result the gain at that frequency.
// At 192 kHz it feeds 19200 samples and ignores the first half, where the filter is still
// settling.
double amplitudeAt (const std::function<float (float)>& stage, double freq, double rate)
{
    double peak = 0.0;
    const int n = static_cast<int> (rate / 10); // 100 ms, the last half measured
    for (int i = 0; i < n; ++i)
    {
        const float y = stage (static_cast<float> (std::sin (2.0 * 3.141592653589793 * freq * i / rate)));
        if (i > n / 2)
            peak = std::max (peak, (double) std::abs (y));
    }
    return peak;
}

// Prepares, sets the mode and tunes last, so the tuning is worked out for the final rate and mode.
TrackFilter filterOf (int type, bool steep, float fc, float q, float w, double rate = kRate)
{
    TrackFilter f;
    f.prepare (rate);
    f.setMode (type, steep);
    f.tune (fc, q, w);
    return f;
}
} // namespace

TEST (TrackEqTest, RecomputesItsCoefficientsAfterASampleRateChange)
{
    TrackEq moved, fresh;
    moved.prepare (192000.0);
    moved.update (1000.0f, 12.0f);
    moved.prepare (96000.0);
    // The same values as before the rate change: an update that skipped its work because they are
    // equal would keep the 192 kHz coefficients and fail the exact comparison.
    moved.update (1000.0f, 12.0f);
    fresh.prepare (96000.0);
    fresh.update (1000.0f, 12.0f);

    const auto x = noise (4096);
    EXPECT_EQ (run (x, [&] (float v) { return moved.process (v); }), run (x, [&] (float v) { return fresh.process (v); }));
}

TEST (TrackEqTest, BoostsItsBandAndBypassesNearZeroDecibels)
{
    struct Case
    {
        float gain;
        bool bypassed;
    };
    // The cases put the bypass limit between 0.009 and 0.02 dB, and show that it applies to the
    // size of the gain, not its sign.
    for (const Case c : { Case { 0.0f, true }, Case { 0.009f, true }, Case { -0.009f, true }, Case { 0.02f, false },
                          Case { -6.0f, false } })
    {
        TrackEq eq;
        eq.prepare (kRate);
        eq.update (1000.0f, c.gain);
        EXPECT_EQ (eq.bypassed(), c.bypassed) << c.gain;
    }

    TrackEq eq;
    eq.prepare (kRate);
    eq.update (1000.0f, 12.0f);
    // 12 dB is a gain of 10^(12/20), about 3.98, measured at the band's centre.
    EXPECT_NEAR (amplitudeAt ([&] (float v) { return eq.process (v); }, 1000.0, kRate), std::pow (10.0, 12.0 / 20.0), 0.02);
}

TEST (TrackEqTest, AFrequencyBelowTwentyHertzBehavesAsTwenty)
{
    TrackEq low, twenty;
    low.prepare (kRate);
    twenty.prepare (kRate);
    low.update (5.0f, 6.0f);
    twenty.update (20.0f, 6.0f);
    const auto x = noise (2048);
    EXPECT_EQ (run (x, [&] (float v) { return low.process (v); }), run (x, [&] (float v) { return twenty.process (v); }));
}

TEST (TrackFilterTest, WidthOnALowPassAddsAHighPassAtFourFifthsOfTheCutoff)
{
    TrackFilter f = filterOf (TrackFilter::kLowPass, false, 2000.0f, 0.707f, 1.0f);
    Svf lp, hp;
    lp.sampleRate = hp.sampleRate = kRate;
    // setDamping takes the reciprocal of Q, so the filter's 0.707 becomes about 1.414. The
    // high-pass sits at 0.8 * 2000 = 1600 Hz.
    lp.setDamping (2000.0f, 1.0f / 0.707f);
    hp.setDamping (1600.0f, 1.4142271f);

    const auto x = noise (2048);
    const auto y = run (x, [&] (float v) { return f.process (v); });
    // Low-pass first, then high-pass on its output, each keeping its own state.
    const auto expected = run (x, [&] (float v) { return hp.tick (lp.tick (v).lp).hp; });
    for (size_t i = 0; i < x.size(); ++i)
        ASSERT_NEAR (y[i], expected[i], 1e-6f) << i;
}

TEST (TrackFilterTest, BandPassWithHalfWidthIsTheAverageOfPlainAndNarrowed)
{
    TrackFilter plain = filterOf (TrackFilter::kBandPass, false, 2000.0f, 2.0f, 0.0f);
    TrackFilter half = filterOf (TrackFilter::kBandPass, false, 2000.0f, 2.0f, 0.5f);
    Svf narrow;
    narrow.sampleRate = kRate;
    // The narrowing band lies at cutoff * 0.0025 * 320^width. Width 0.5 gives 2000 * 0.0025 *
    // 17.89, about 89 Hz, and width 1 would give 0.8 of the cutoff.
    narrow.setDamping (2000.0f * 0.0025f * std::pow (320.0f, 0.5f), 1.4142271f);

    const auto x = noise (2048);
    const auto a = run (x, [&] (float v) { return plain.process (v); });
    // Fed with the plain band-pass output, not the noise: the narrowing stage comes second, and
    // the width is also its share in the mix, here one half.
    const auto b = run (a, [&] (float v) { return narrow.tick (v).bp; });
    const auto y = run (x, [&] (float v) { return half.process (v); });
    for (size_t i = 0; i < x.size(); ++i)
        ASSERT_NEAR (y[i], 0.5f * (a[i] + b[i]), 1e-6f) << i;
}

TEST (TrackFilterTest, TwentyFourDecibelsAttenuatesTheStopBandMoreThanTwelve)
{
    for (int type : { TrackFilter::kLowPass, TrackFilter::kHighPass })
    {
        // Three octaves above the cutoff for the low-pass, two below it for the high-pass.
        const double stop = type == TrackFilter::kLowPass ? 8000.0 : 250.0;
        TrackFilter gentle = filterOf (type, false, 1000.0f, 0.707f, 0.0f);
        TrackFilter steep = filterOf (type, true, 1000.0f, 0.707f, 0.0f);
        const double a12 = amplitudeAt ([&] (float v) { return gentle.process (v); }, stop, kRate);
        const double a24 = amplitudeAt ([&] (float v) { return steep.process (v); }, stop, kRate);
        EXPECT_LT (a12, 0.1) << type;
        // Two equal stages in a row multiply their gains, so the steep filter should be near the
        // square of the gentle one. With 0.06 that is 0.0036, and the factor 1.5 leaves slack.
        EXPECT_LT (a24, a12 * a12 * 1.5) << type;
    }
}

TEST (TrackFilterTest, TopCutoffWithFullResonanceStaysStableAtAnyRate)
{
    for (double rate : { 48000.0, 192000.0 })
        for (bool steep : { false, true })
        {
            // At 48 kHz a cutoff of 20000 Hz is close to the 24000 Hz limit, the hardest place to
            // keep a resonant filter stable.
            TrackFilter f = filterOf (TrackFilter::kLowPass, steep, 20000.0f, 20.0f, 0.0f, rate);
            float biggest = 0.0f;
            for (float v : noise (48000))
                biggest = std::max (biggest, std::abs (f.process (v)));
            EXPECT_TRUE (std::isfinite (biggest));
            EXPECT_LT (biggest, 100.0f) << rate << steep;
        }
}

TEST (TrackFilterTest, ABlockGivesTheSamplesOfSampleBySampleInEveryMode)
{
    const auto x = noise (1000);
    for (int type : { TrackFilter::kLowPass, TrackFilter::kBandPass, TrackFilter::kHighPass })
        for (bool steep : { false, true })
            for (float w : { 0.0f, 0.4f })
            {
                TrackFilter one = filterOf (type, steep, 3000.0f, 1.5f, w);
                TrackFilter block = filterOf (type, steep, 3000.0f, 1.5f, w);
                const auto expected = run (x, [&] (float v) { return one.process (v); });
                auto y = x;
                // Two calls of unequal length, so the state has to carry over from sample 300 to
                // the next call.
                block.processBlock (y.data(), 300);
                block.processBlock (y.data() + 300, 700);
                EXPECT_EQ (y, expected) << type << steep << w;
            }
}

TEST (TrackFilterTest, RetuningToTheSameValuesFollowsAChangeOfModeOrRate)
{
    // Tuned once, then the mode or rate changes and the same values come again.
    struct Case
    {
        int type;
        bool steep;
        double rate;
    };
    for (const Case c : { Case { TrackFilter::kHighPass, false, kRate }, Case { TrackFilter::kLowPass, true, kRate },
                          Case { TrackFilter::kLowPass, false, 48000.0 }, Case { TrackFilter::kBandPass, false, kRate } })
    {
        TrackFilter moved = filterOf (TrackFilter::kLowPass, false, 1200.0f, 2.0f, 0.3f);
        // Only the third case changes the rate. The others leave prepare out, so setMode alone has
        // to make the repeated tune take effect.
        if (c.rate != kRate)
            moved.prepare (c.rate);
        moved.setMode (c.type, c.steep);
        moved.tune (1200.0f, 2.0f, 0.3f);
        TrackFilter fresh = filterOf (c.type, c.steep, 1200.0f, 2.0f, 0.3f, c.rate);

        const auto x = noise (2048);
        EXPECT_EQ (run (x, [&] (float v) { return moved.process (v); }), run (x, [&] (float v) { return fresh.process (v); }))
            << c.type << c.steep << c.rate;
    }
}

TEST (HostStagesTest, ZeroAmountsPassTheSignalUnchanged)
{
    RateReducer srr;
    srr.prepare (48000.0);
    TransientShaper transient;
    transient.prepare (48000.0);
    Tremolo tremolo;
    tremolo.prepare (kRate);
    for (float v : noise (512))
    {
        // Exact equality: with an amount of zero, not even a rounding error may be added.
        EXPECT_EQ (bitReduce (v, 0.0f), v);
        EXPECT_EQ (srr.process (v, 0.0f), v);
        EXPECT_EQ (transient.process (v, 0.0f), v);
        EXPECT_EQ (tremolo.process (v, 0.0f, 5.0f), v);
        EXPECT_EQ (drive (v, 4.0f, 0.0f), v);
    }
    EXPECT_EQ (tremolo.phase, 0.0f) << "no depth, no phase motion";
}

TEST (HostStagesTest, FullBitReductionLeavesQuarterSteps)
{
    for (float v : noise (512))
    {
        const float q = bitReduce (v, 1.0f);
        EXPECT_EQ (q * 4.0f, std::round (q * 4.0f)) << v;
        // Steps of 0.25 put the nearest one at most 0.125 away; the small extra covers float
        // rounding.
        EXPECT_LE (std::abs (q - v), 0.125f + 1e-6f);
    }
    EXPECT_EQ (bitReduce (0.125f, 1.0f), 0.25f) << "halves away from zero";
}

TEST (HostStagesTest, FullSampleRateReductionHoldsEachSampleForRateOverThreeHundred)
{
    RateReducer srr;
    srr.prepare (48000.0);
    std::vector<int> changes;
    // Not a value the ramp can produce, so the first output, 0, counts as a change at index 0.
    float last = -1.0f;
    for (int i = 0; i < 1000; ++i)
    {
        // The input is its own index, so each newly held sample differs from the one before and no
        // change goes unseen.
        const float y = srr.process (static_cast<float> (i), 1.0f);
        if (y != last)
            changes.push_back (i);
        last = y;
    }
    // Holding for 48000 / 300 = 160 samples puts changes at 0, 160 and so on up to 960, seven in
    // 1000 samples.
    ASSERT_GE (changes.size(), 6u);
    EXPECT_EQ (changes[0], 0) << "the first sample is taken at once";
    for (size_t k = 1; k < changes.size(); ++k)
        EXPECT_NEAR (changes[k] - changes[k - 1], 160, 1) << k;
}

TEST (HostStagesTest, TransientGainStaysBetweenAQuarterAndFourFold)
{
    for (float amount : { 1.0f, -1.0f })
    {
        TransientShaper t;
        t.prepare (48000.0);
        // Both start outside the range of 0.25 to 4, so the first measured gain replaces them.
        float lowest = 10.0f, highest = 0.0f;
        for (int i = 0; i < 4800; ++i)
        {
            const float x = i < 2400 ? 0.0f : 0.9f; // a hard attack
            const float y = t.process (x, amount);
            // The gain is output over input, which has no meaning during the silence before the
            // attack.
            if (x > 0.0f)
            {
                lowest = std::min (lowest, y / x);
                highest = std::max (highest, y / x);
            }
        }
        if (amount > 0.0f)
        {
            EXPECT_LE (highest, 4.0f + 1e-5f);
            // Being under the limit is not enough: the gain must also come near it, or a shaper
            // that did nothing would pass.
            EXPECT_GT (highest, 3.0f);
        }
        else
        {
            EXPECT_GE (lowest, 0.25f - 1e-6f);
            EXPECT_LT (lowest, 0.3f);
        }
    }
}

TEST (HostStagesTest, DcBlockerRemovesAConstantOffset)
{
    DcBlocker dc;
    dc.prepare (48000.0);
    float y = 0.0f;
    // One second of a constant input; only the last output is checked, after the start has
    // decayed.
    for (int i = 0; i < 48000; ++i)
        y = dc.process (0.5f);
    EXPECT_LT (std::abs (y), 1e-4f);
}

TEST (HostStagesTest, FullTremoloSwingsBetweenSilenceAndFullLevel)
{
    Tremolo tremolo;
    tremolo.prepare (kRate);
    float lowest = 1.0f, highest = 0.0f;
    // One second at 4 Hz, four whole cycles. The input is a constant 1, so the output is the
    // tremolo's gain itself.
    for (int i = 0; i < 192000; ++i)
    {
        const float y = tremolo.process (1.0f, 1.0f, 4.0f);
        lowest = std::min (lowest, y);
        highest = std::max (highest, y);
    }
    EXPECT_NEAR (lowest, 0.0f, 1e-4f);
    EXPECT_NEAR (highest, 1.0f, 1e-4f);
}
