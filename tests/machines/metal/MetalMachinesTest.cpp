// The metal cluster and the metal machines: tuning, groups, ring, the
// metal/noise mix, the envelopes and note-to-note repeatability.
#include "machines/metal/MetalCluster.h"
#include "machines/metal/MtCym.h"
#include "machines/metal/MtHat.h"
#include "tests/machines/MachineSignal.h"
#include "machines/dsp/Envelope.h"
#include "machines/dsp/Noise.h"
#include "machines/dsp/Oscillators.h"
#include "machines/dsp/Svf.h"

#include <gtest/gtest.h>
#include <cmath>

using namespace tarvo;
using tarvo::test::renderMachine;
using tarvo::test::setParams;

namespace
{
constexpr double kRate = 192000.0;
constexpr float kStartPhases[] = { 0.0f, 0.13f, 0.26f, 0.39f, 0.52f, 0.65f };

// Gives the weights and gains the neutral value 1, so a test sees the raw group sums. Tuning is
// left to the caller and must follow the sample rate, because increments are in cycles per sample.
metal::Cluster clusterAt (double rate)
{
    metal::Cluster c;
    c.sampleRate = rate;
    for (float& w : c.weights)
        w = 1.0f;
    c.gainA = c.gainB = 1.0f;
    c.ringGain = 1.0f;
    c.startPhases();
    return c;
}

// Maps 0..1 to lo..hi in equal ratios, so 0.5 gives the geometric mean: for 200 to 6000 that is
// about 1095.
float logValue (float lo, float hi, float v) { return lo * std::pow (hi / lo, v); }
} // namespace

TEST (MetalCluster, TuneStretchesGroupBAndCapsIncrements)
{
    const float ratios[] = { 1.0f, 1.439f, 1.879f, 2.726f, 3.06f, 3.916f };
    metal::Cluster c = clusterAt (kRate);
    c.tune (1000.0f, 1.075f);
    for (int i = 0; i < metal::kOscillators; ++i)
    {
        // Oscillators 0 to 2 form group A and keep their ratios; 3 to 5 form group B and are
        // stretched. Oscillator 3 gets 1000 x 2.726 x 1.075 / 192000, about 0.01526.
        const double expected = 1000.0 * ratios[i] * (i < 3 ? 1.0 : 1.075) / kRate;
        EXPECT_NEAR (c.increments[i], expected, 1.0e-7) << i;
    }

    metal::Cluster low = clusterAt (8000.0);
    low.tune (1200.0f, 1.45f);
    // At 8000 Hz the first increment is 1200 / 8000 = 0.15 and stays free. Oscillator 3 would
    // reach 0.15 x 2.726 x 1.45, about 0.593, so it and the higher ones are held at 0.45.
    EXPECT_NEAR (low.increments[0], 0.15f, 1.0e-6f);
    for (int i = 3; i < metal::kOscillators; ++i)
        EXPECT_EQ (low.increments[i], 0.45f) << i;
}

TEST (MetalCluster, StartPhasesAndGroupSums)
{
    metal::Cluster c = clusterAt (kRate);
    for (int i = 0; i < metal::kOscillators; ++i)
        EXPECT_EQ (c.phases[i], kStartPhases[i]);

    c.tune (700.0f, 1.075f);
    // Unequal weights and group gains make a swapped oscillator or group visible in the sums.
    const float weights[] = { 1.0f, 0.5f, 0.25f, 0.8f, 0.4f, 0.2f };
    std::copy (std::begin (weights), std::end (weights), c.weights);
    c.gainA = 0.7f;
    c.gainB = 0.3f;

    // The reference runs on its own copy of the phases. Nothing else in the loop moves them:
    // blepSquare advances the one it is given.
    float phases[metal::kOscillators];
    std::copy (std::begin (kStartPhases), std::end (kStartPhases), phases);
    for (int n = 0; n < 500; ++n)
    {
        float a = 0.0f, b = 0.0f;
        for (int i = 0; i < metal::kOscillators; ++i)
            (i < 3 ? a : b) += dsp::blepSquare (phases[i], c.increments[i]) * weights[i];
        float gotA, gotB;
        c.processSplit (gotA, gotB);
        // The bank rounds its edge corrections differently: equal to 1e-6.
        ASSERT_NEAR (gotA, a * 0.7f, 1e-6f) << n;
        ASSERT_NEAR (gotB, b * 0.3f, 1e-6f) << n;
    }
}

TEST (MetalCluster, RingModulatesGroupBByGroupA)
{
    metal::Cluster plain = clusterAt (kRate), ringed = clusterAt (kRate);
    plain.tune (900.0f, 1.2f);
    ringed.tune (900.0f, 1.2f);
    ringed.ringAmount = 0.6f;
    ringed.ringGain = 0.5f;
    // The two clusters start alike and step together, so group A is the same in both and can be
    // used to predict the ringed group B. With a = 0.5 the factor is (1 + 0.6 x 0.5) x 0.5 = 0.65.
    for (int n = 0; n < 300; ++n)
    {
        float a, b, ra, rb;
        plain.processSplit (a, b);
        ringed.processSplit (ra, rb);
        ASSERT_EQ (ra, a);
        ASSERT_FLOAT_EQ (rb, b * (1.0f + 0.6f * a) * 0.5f) << n;
    }
}

TEST (MetalMachines, HatMetalZeroIsBandPassedNoiseOnly)
{
    // size, gap, decay, mtal, hpf, lpf; gap 0 leaves the 40 ms envelope.
    MtHat hat;
    hat.prepare (kRate, 512);
    setParams (hat, { 0.45f, 0.0f, 0.35f, 0.0f, 0.55f, 0.85f });
    hat.trigger (1.0f);
    const auto out = renderMachine (hat, 4096);

    dsp::Svf band, high, low;
    band.sampleRate = high.sampleRate = low.sampleRate = kRate;
    const float size = logValue (300.0f, 2000.0f, 0.45f);
    // The band centre follows the size setting at four times its frequency: size 0.45 gives about
    // 704 Hz, so the band sits near 2818 Hz.
    band.set (4.0f * size, 0.9f);
    high.set (logValue (200.0f, 12000.0f, 0.55f), 0.8f);
    low.set (logValue (2000.0f, 20000.0f, 0.85f), 0.7f);
    // The machine is new, so its first note uses count 0. The reference must take the same seed to
    // draw the same noise.
    std::uint32_t counter = 0;
    std::uint32_t noise = dsp::noteSeed (dsp::reseed::kMtHat, counter);
    const float coefficient = dsp::c60 (0.04, kRate);
    float envelope = 1.0f;
    for (size_t i = 0; i < out.size(); ++i)
    {
        // The order matters: band-pass, high-pass, low-pass, and the envelope last. An envelope
        // ahead of the filters would be smeared by their memory and give other samples.
        const float x = 2.6f * band.tick (dsp::nextNoise (noise)).bp;
        const float y = low.tick (high.tick (x).hp).lp;
        ASSERT_NEAR (out[i], y * 0.553f * envelope, 1.0e-6f) << i;
        // Stepped after use, so the first sample has the full level of 1.
        envelope *= coefficient;
    }
}

TEST (MetalMachines, HatMetalOneHasNoNoise)
{
    MtOpen open;
    open.prepare (kRate, 512);
    open.setParam (3, 1.0f);
    open.trigger (1.0f);
    const auto first = renderMachine (open, 8192);
    // There is no reset between the notes. For the renders to match, trigger itself must restart
    // the phases, filters and envelope, even over a ringing note.
    open.trigger (1.0f);
    EXPECT_EQ (renderMachine (open, 8192), first) << "same start phases, no noise";

    // Half metal lets the noise back in, and the same retrigger must now give a different note.
    open.setParam (3, 0.5f);
    open.trigger (1.0f);
    const auto mixed = renderMachine (open, 8192);
    open.trigger (1.0f);
    EXPECT_NE (renderMachine (open, 8192), mixed) << "the noise seed advances";
}

TEST (MetalMachines, HatGapBlendsTheLongEnvelope)
{
    auto render = [] (float gap, float decay, int n)
    {
        MtOpen open;
        open.prepare (kRate, 512);
        setParams (open, { 0.45f, gap, decay, 1.0f, 0.55f, 0.85f });
        open.trigger (1.0f);
        auto out = renderMachine (open, n);
        // The active flag is read after the n samples, so it tells whether the note outlasts them.
        return std::make_pair (out, open.isActive());
    };

    // Gap 0: only the 40 ms envelope, whatever the decay; it ends at 4/3 x 40 ms.
    const auto shortDecay = render (0.0f, 0.0f, 10000);
    const auto longDecay = render (0.0f, 1.0f, 10000);
    EXPECT_EQ (shortDecay.first, longDecay.first);
    EXPECT_TRUE (longDecay.second);
    // The end falls at 4/3 x 0.04 x 192000 = 10240 samples, between the 10000 rendered above and
    // the 10300 here.
    EXPECT_FALSE (render (0.0f, 1.0f, 10300).second);

    // Gap 1: the long envelope keeps the note going; the blend starts at the
    // same level, the sum being normalised by 1 + gap.
    EXPECT_TRUE (render (1.0f, 1.0f, 100000).second);
    // Sixteen samples are few enough to compare levels. By the last one the short envelope has
    // fallen about 1.3 percent and the long one hardly at all, so their mean is some 0.7 percent
    // higher, within the 1 percent allowed.
    const auto blended = render (1.0f, 1.0f, 16).first;
    for (int i = 0; i < 16; ++i)
        EXPECT_NEAR (blended[(size_t) i], longDecay.first[(size_t) i], 0.01f * std::abs (longDecay.first[(size_t) i]) + 1.0e-7f);
}

TEST (MetalMachines, CymbalNotesRepeatAndEndOnTheLowGroup)
{
    // size, decay, rich, top, ttun, peak, hpf
    MtCym cym;
    cym.prepare (kRate, 512);
    setParams (cym, { 0.4f, 0.0f, 0.35f, 0.7f, 0.5f, 0.4f, 0.35f });
    cym.trigger (1.0f);
    const auto first = renderMachine (cym, 4096);
    cym.trigger (1.0f);
    EXPECT_EQ (renderMachine (cym, 4096), first);

    // 200 ms decay: envelope A ends after 4/3 x 200 ms.
    cym.trigger (1.0f);
    // The end is due at 4/3 x 0.2 x 192000 = 51200 samples, so the note is active after 51100 and
    // over after 51400. Group B's envelope has 0.45 of the decay and runs out much earlier; that
    // must not end the note.
    renderMachine (cym, 51100);
    EXPECT_TRUE (cym.isActive());
    renderMachine (cym, 300);
    EXPECT_FALSE (cym.isActive());
}

TEST (MetalMachines, CymbalRichAndPeakZeroLeaveThePlainCluster)
{
    // With rich 0 and peak 0 the cymbal is the high-passed sum of its two
    // enveloped groups, with no ring and no peak filter.
    MtCym cym;
    cym.prepare (kRate, 512);
    setParams (cym, { 0.4f, 0.5f, 0.0f, 0.7f, 0.5f, 0.0f, 0.35f });
    cym.trigger (0.8f);
    const auto out = renderMachine (cym, 2048);

    metal::Cluster c = clusterAt (kRate);
    const float top = 0.7f;
    // For these settings the base is 150 x 8^0.4, about 344.6 Hz, and the stretch 0.7 + 0.375 =
    // 1.075.
    c.tune (logValue (150.0f, 1200.0f, 0.4f), 0.7f + 0.75f * 0.5f);
    for (int i = 3; i < metal::kOscillators; ++i)
        c.weights[i] = top;
    // Divides by the root of the summed squared weights, so raising the top group does not raise
    // the level: with 0.7 the sum is 4.47 and the gain about 0.473.
    c.gainA = c.gainB = 1.0f / std::sqrt (3.0f + 3.0f * top * top);
    dsp::Svf high;
    high.sampleRate = kRate;
    high.set (logValue (100.0f, 8000.0f, 0.35f), 0.8f);
    const float decay = logValue (200.0f, 6000.0f, 0.5f) * 0.001f;
    // Group B fades in 0.45 of group A's time, here about 0.49 s against 1.10 s.
    const float ca = dsp::c60 (decay, kRate), cb = dsp::c60 (0.45f * decay, kRate);
    float ea = 1.0f, eb = 1.0f;
    for (size_t i = 0; i < out.size(); ++i)
    {
        float a, b;
        c.processSplit (a, b);
        // The envelopes act on the groups before the high-pass, unlike the hat, where the envelope
        // follows the filters. Velocity scales the result linearly.
        ASSERT_NEAR (out[i], 0.233f * 0.8f * high.tick (ea * a + eb * b).hp, 1.0e-6f) << i;
        ea *= ca;
        eb *= cb;
    }
}
