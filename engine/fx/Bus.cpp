/*
 * Prepares the master section and turns settings into the coefficients, gains and lengths that
 * process reads. prepare comes first, because apply needs the stored rate and the allocated
 * pre-delay ring. apply rounds the settings to their steps, stores them and derives the values
 * from that copy. Comb values are recomputed only when decay or damping changes.
 */
#include "engine/fx/Bus.h"

#include <algorithm>
#include <cmath>
#include <iterator>

namespace tarvo::fx
{
namespace
{
constexpr float kCombMs[Bus::kCombs] = { 29.7f, 37.1f, 41.1f, 43.7f };
constexpr float kAllPassMs[Bus::kAllPasses] = { 5.0f, 1.7f };
constexpr float kSideStretch[2] = { 1.0f, 1.037f };

// Which setting tunes each one-pole filter, the value at which it is off and
// whether it is a high-pass, in the bus's filter order.
struct FilterSetting
{
    float Settings::*setting;
    float off;
    bool highPass;
};

// Row i tunes filters[i], so the rows must follow the Filter enum; the static_assert below checks
// their number but not their order.
constexpr FilterSetting kFilterSettings[] = {
    { &Settings::delHp, 20.0f, true },     { &Settings::delHp, 20.0f, true },
    { &Settings::delLp, 20000.0f, false }, { &Settings::delLp, 20000.0f, false },
    { &Settings::revHp, 20.0f, true },     { &Settings::revHp, 20.0f, true },
    { &Settings::revLp, 20000.0f, false }, { &Settings::revLp, 20000.0f, false },
    { &Settings::cmpScHp, 20.0f, true },
};

int nominalLength (int side, float ms, double sampleRate)
{
    const float seconds = kSideStretch[side] * ms * 0.001f;
    return (int) (static_cast<double> (seconds) * sampleRate);
}

float share (float percent, float most)
{
    return percent < 0.0f ? 0.0f : std::min (percent, most) / 100.0f;
}

// The factor by which a follower's distance to its target shrinks each sample: 10 ms at 48 kHz
// gives exp (-1 / 480), about 0.9979. The floor on ms keeps the divisor above zero.
float coefficientFor (float ms, float shortest, double sampleRate)
{
    return static_cast<float> (std::exp (-1.0 / (std::max (ms, shortest) * 0.001 * sampleRate)));
}
} // namespace

static_assert (std::size (kFilterSettings) == Bus::kFilterCount, "one row per one-pole filter");

void Bus::prepare (double rate)
{
    sampleRate = rate;
    // At least one sample is requested, because process takes an empty lineA to mean that prepare
    // has not run.
    lineA.resize (std::max (1, (int) (4.2 * rate)));
    lineB.resize (std::max (1, (int) (4.2 * rate)));
    preDelay.resize (std::max (1, (int) (0.25 * rate)));
    for (int side = 0; side < 2; ++side)
    {
        for (int k = 0; k < kCombs; ++k)
            combs[side][k].resize (nominalLength (side, kCombMs[k], rate));
        for (int k = 0; k < kAllPasses; ++k)
            allPasses[side][k].resize (nominalLength (side, kAllPassMs[k], rate));
    }
    for (auto& f : filters)
        f.sampleRate = rate;
    for (auto& b : sections)
    {
        b.sampleRate = rate;
        b.forget(); // coefficients depend on the rate: recompute them below
    }
    setCombs (1.6f, 0.28f);
    applyEqualiser (settings);
    reset();
}

void Bus::reset()
{
    clearReturns();
    gate.quiet = 0;
    gate.envelope = 0.0f;
    gate.gain = 1.0f;
    comp.envelope = 0.0f;
    for (auto& b : sections)
        b.clear();
    modPhase = 0.0f;
}

void Bus::clearReturns()
{
    lineA.clear();
    lineB.clear();
    preDelay.clear();
    for (int side = 0; side < 2; ++side)
    {
        for (auto& c : combs[side])
        {
            c.ring.clear();
            c.state = 0.0f;
        }
        for (auto& a : allPasses[side])
            a.ring.clear();
    }
    // The detector's filter is left out because the compressor keeps running while the returns
    // sleep.
    for (int f = 0; f < detectorHp; ++f) // the echo's and the room's filters
        filters[f].state = 0.0f;
    returnsAsleep = false;
    quietSamples = 0;
}

Settings Bus::roundedToSteps (const Settings& r)
{
    Settings s = r;
    for (int i = 0; i < kSettingCount; ++i)
    {
        float* v = s.field (i);
        if (v == nullptr)
            continue;
        // NaN has to go before apply converts times to int, which is undefined for NaN. With a
        // step of 0.1, 1.26 becomes 1.3.
        const double x = std::isnan (*v) ? 0.0 : static_cast<double> (*v);
        const double step = kSettingSteps[i];
        *v = static_cast<float> (std::round (x / step) * step);
    }
    return s;
}

void Bus::apply (const Settings& r)
{
    settings = roundedToSteps (r);
    const Settings& s = settings;
    applyFilters (s);
    applyEqualiser (s);
    applyRoom (s);
    applyCompressor (s);
    applyEcho (s);

    preDelayOn = s.revPredelay > 0.0f;
    const int n = (int) (s.revPredelay * 0.001 * sampleRate);
    // Kept from 1 to one less than the ring's size: 20 ms at 48 kHz gives 960 samples. With no
    // pre-delay it is 1, which longestPass still adds in.
    preDelayLength = n > 0 ? std::max (1, std::min (n, preDelay.size() - 1)) : 1;

    gate.on = s.revGate > 0.0f;
    gate.hold = (int) (s.revGate * 0.001 * sampleRate);
}

void Bus::applyFilters (const Settings& s)
{
    for (int i = 0; i < kFilters; ++i)
    {
        const auto& entry = kFilterSettings[i];
        const float v = s.*entry.setting;
        filters[i].set (v != entry.off, entry.highPass, v);
    }
}

void Bus::applyEqualiser (const Settings& s)
{
    // Both sides get the same values, which is why process can test the left sections alone.
    for (int side = 0; side < 2; ++side)
    {
        sections[lowL + side].set (Biquad::lowShelf, s.eqLowFreq, s.eqLowGain, 1.0f);
        sections[highL + side].set (Biquad::highShelf, s.eqHighFreq, s.eqHighGain, 1.0f);
        sections[peakL + side].set (Biquad::peak, s.eqPeakFreq, s.eqPeakGain, s.eqPeakQ);
    }
}

void Bus::applyRoom (const Settings& s)
{
    const float decay = s.revDecay < 0.1f ? 0.1f : std::min (s.revDecay, 20.0f);
    const float damping = share (s.revDamp, 95.0f);
    if (decay != combDecay || damping != combDampingSet)
        setCombs (decay, damping);
}

void Bus::setCombs (float decay, float damping)
{
    combDecay = decay;
    combDampingSet = damping;
    for (int k = 0; k < kCombs; ++k)
    {
        const double seconds = kCombMs[k] * 0.001;
        // Each trip round a comb loses its share of 60 dB over the decay time: 29.7 ms with a
        // decay of 1.6 s gives about 0.88. The cap at 0.98 takes over for long decays, such as 20
        // s.
        const auto fb = static_cast<float> (std::min (std::pow (10.0, -3.0 * seconds / decay), 0.98));
        for (auto& side : combs)
        {
            side[k].feedback = fb;
            side[k].damping = std::min (damping, 0.95f);
        }
    }
}

void Bus::applyCompressor (const Settings& s)
{
    // With no make-up and a ratio of 1 the gain would come out as 1 whatever the mix, so the stage
    // is skipped.
    comp.on = s.cmpOut != 0.0f || s.cmpRatio != 1.0f;
    if (! comp.on)
        return;
    comp.attack = coefficientFor (s.cmpAttack, 0.05f, sampleRate);
    comp.release = coefficientFor (s.cmpRelease, 1.0f, sampleRate);
    comp.makeUp = std::pow (10.0f, s.cmpOut / 20.0f);
    comp.wet = share (s.cmpMix, 100.0f);
}

void Bus::applyEcho (const Settings& s)
{
    modOn = s.delMod > 0.0f;
    const float rate = s.delModFreq < 0.01f ? 0.01f : std::min (s.delModFreq, 30.0f);
    modIncrement = static_cast<float> (rate / sampleRate);
    // A setting of 100 swings the read position by 8 ms either way, 384 samples at 48 kHz.
    modDepth = static_cast<float> (s.delMod / 100.0 * 0.008 * sampleRate);
    // Capped below 1, unlike the shares after it, because it multiplies the echo again on each
    // pass.
    feedback = share (s.delFeedback, 95.0f);
    echoReturn = share (s.delLevel, 100.0f);
    roomReturn = share (s.revLevel, 100.0f);
    echoIntoRoom = share (s.revEchoIn, 100.0f);
}
} // namespace tarvo::fx
