/*
 * Renders a hat note as six squares plus noise, sent through two parallel band-passes whose sum is
 * high-passed and then scaled by one exponential envelope. trigger turns the parameters into
 * increments, filter tunings and factors; process passes itself to renderBatch as a batch of one,
 * so a lone hat and several go through the same Lanes steps. Lanes copies a voice's running state
 * into its lane, and keep or end writes it back.
 */
#include "machines/analog2/VaHat.h"

#include "machines/dsp/SquareSumLanes.h"

#include <algorithm>
#include <cmath>
#include <iterator>

namespace tarvo
{
namespace
{
enum Param { kPitch, kDecay, kTone, kNoise };
constexpr float kFrequencies[VaHat::kOscillators] = { 205.3f, 304.4f, 369.6f, 522.7f, 540.0f, 800.0f };
constexpr float kStartPhases[VaHat::kOscillators] = { 0.0f, 0.13f, 0.26f, 0.39f, 0.52f, 0.65f };
constexpr float kBandpassDamping = 0.4f;
} // namespace

VaHat::VaHat()
    : CatalogueMachine (62, va::kInitialRate)
{
}

void VaHat::prepare (double rate, int)
{
    sampleRate = rate;
    // The filters hold their own rate and start from another default than the machine, so they are
    // set here too, before trigger tunes them.
    bandpass1.sampleRate = bandpass2.sampleRate = highpass.sampleRate = rate;
    silence();
}

void VaHat::reset() { silence(); }

void VaHat::silence()
{
    active = false;
    envelope = 0.0f;
    std::fill (std::begin (phases), std::end (phases), 0.0f);
    bandpass1.clear();
    bandpass2.clear();
    highpass.clear();
}

void VaHat::trigger (float v)
{
    // Pitch is a percentage: 100 leaves kFrequencies as listed, 200 moves the 800 Hz square to
    // 1600 Hz.
    const float m = physical (kPitch) / 100.0f;
    for (int k = 0; k < kOscillators; ++k)
    {
        increments[k] = static_cast<float> (va::increment (m * kFrequencies[k], sampleRate));
        phases[k] = kStartPhases[k];
    }

    // Tone scales all three cutoffs together, by 0.625 at 0, 1 at 0.5 and 1.6 at 1, so the first
    // band-pass runs from 2150 to 5504 Hz. The gain is divided by the root of that factor, giving
    // about 0.79 at 1.6.
    const float t = std::pow (1.6f, 2.0f * values[kTone] - 1.0f);
    bandpass1.setDamping (3440.0f * t, kBandpassDamping);
    bandpass2.setDamping (7100.0f * t, kBandpassDamping);
    highpass.setDamping (5000.0f * t, va::kHighpassDamping);
    bandpass1.clear();
    bandpass2.clear();
    highpass.clear();
    gainCompensation = 1.0f / std::sqrt (t);

    noiseAmount = values[kNoise];
    envelopeFactor = va::decay60Ms (physical (kDecay), sampleRate);
    velocity = clampUnit (v);
    envelope = 1.0f;
    rng = va::kHatSeed;
    active = true;
}

// A hat alone renders in the lanes too: its flat runs skip most square steps.
void VaHat::process (float* out, int n)
{
    if (! active)
        return;
    Machine* self = this;
    renderBatch (&self, &out, 1, n);
}

// Up to four hats side by side: the steps of process, lane by lane.
struct VaHat::Lanes
{
    using Floats = dsp::lanes::Floats;

    VaHat* voices[dsp::lanes::kLanes] {};
    dsp::lanes::SquareSums<kOscillators> squares;
    Floats toneGain {}, noiseGain {}, gain {}, level {}, factor {};
    dsp::lanes::SvfLanes band1, band2, high;
    dsp::lanes::Words rng {};

    bool load (int k, Machine& machine)
    {
        VaHat& v = static_cast<VaHat&> (machine);
        voices[k] = &v;
        for (std::size_t o = 0; o < kOscillators; ++o)
            squares.tune (k, o, v.phases[o], v.increments[o]);
        if (! v.active)
            squares.idle (k);
        // The division by six keeps the squares' sum within the range of one square. At a noise
        // amount of 0.5 each square gets 1/12 and the noise 0.3.
        toneGain[k] = (1.0f - v.noiseAmount) / 6.0f;
        noiseGain[k] = 0.6f * v.noiseAmount;
        gain[k] = 1.9f * v.velocity * v.gainCompensation;
        level[k] = v.envelope;
        factor[k] = v.envelopeFactor;
        band1.load (k, v.bandpass1);
        band2.load (k, v.bandpass2);
        high.load (k, v.highpass);
        rng[k] = v.rng;
        return v.active;
    }

    Floats step()
    {
        const Floats x = squares.next() * toneGain + noiseGain * dsp::lanes::nextNoise (rng);
        const Floats y = high.tick (band1.tick (x).bp + band2.tick (x).bp).hp;
        const Floats out = gain * y * level;
        level *= factor;
        return out;
    }

    dsp::lanes::Ints ending() const { return level < va::kEndLevel; }

    // Writes back just what step changes; the increments, gains and envelope factor stay as
    // trigger set them.
    void keep (int k)
    {
        VaHat& v = *voices[k];
        for (int o = 0; o < kOscillators; ++o)
            v.phases[o] = squares.phases[o][k];
        band1.keep (k, v.bandpass1);
        band2.keep (k, v.bandpass2);
        high.keep (k, v.highpass);
        v.envelope = level[k];
        v.rng = rng[k];
    }

    void end (int k)
    {
        keep (k);
        voices[k]->active = false;
        squares.idle (k);
    }
};

// The machines passed in must all be VaHat objects, because load casts them without a check.
void VaHat::renderBatch (Machine* const* machines, float* const* outs, int count, int n)
{
    dsp::lanes::renderSideBySide<Lanes> (machines, outs, count, n);
}
} // namespace tarvo
