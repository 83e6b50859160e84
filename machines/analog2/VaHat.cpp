#include "machines/analog2/VaHat.h"

#include "machines/dsp/Lanes.h"
#include "machines/dsp/Noise.h"
#include "machines/analog/AnalogShapes.h"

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
    const float m = physical (kPitch) / 100.0f;
    for (int k = 0; k < kOscillators; ++k)
    {
        increments[k] = static_cast<float> (va::increment (m * kFrequencies[k], sampleRate));
        phases[k] = kStartPhases[k];
    }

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

void VaHat::process (float* out, int n)
{
    if (! active || n < 1)
        return;

    const float toneGain = (1.0f - noiseAmount) / 6.0f;
    const float noiseGain = 0.6f * noiseAmount;
    const float gain = 1.9f * velocity * gainCompensation;
    for (int i = 0; i < n; ++i)
    {
        const float x = analog::squareSum (phases, increments) * toneGain + noiseGain * dsp::nextNoise (rng);
        const float y = highpass.tick (bandpass1.tick (x).bp + bandpass2.tick (x).bp).hp;

        out[i] += gain * y * envelope;
        envelope *= envelopeFactor;
        if (envelope < va::kEndLevel)
        {
            active = false;
            return;
        }
    }
}

// Up to four hats side by side: the steps of process, lane by lane.
struct VaHat::Lanes
{
    using Floats = dsp::lanes::Floats;

    VaHat* voices[dsp::lanes::kLanes] {};
    Floats phases[kOscillators] {}, increments[kOscillators] {};
    Floats toneGain {}, noiseGain {}, gain {}, level {}, factor {};
    dsp::lanes::SvfLanes band1, band2, high;
    dsp::lanes::Words rng {};

    bool load (int k, Machine& machine)
    {
        VaHat& v = static_cast<VaHat&> (machine);
        voices[k] = &v;
        for (int o = 0; o < kOscillators; ++o)
        {
            phases[o][k] = v.phases[o];
            increments[o][k] = v.increments[o];
        }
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
        Floats sum {};
        for (int o = 0; o < kOscillators; ++o)
            sum += dsp::lanes::blepSquare (phases[o], increments[o]);
        const Floats x = sum * toneGain + noiseGain * dsp::lanes::nextNoise (rng);
        const Floats y = high.tick (band1.tick (x).bp + band2.tick (x).bp).hp;
        const Floats out = gain * y * level;
        level *= factor;
        return out;
    }

    dsp::lanes::Ints ending() const { return level < va::kEndLevel; }

    void keep (int k)
    {
        VaHat& v = *voices[k];
        for (int o = 0; o < kOscillators; ++o)
            v.phases[o] = phases[o][k];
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
    }
};

void VaHat::renderBatch (Machine* const* machines, float* const* outs, int count, int n)
{
    dsp::lanes::renderSideBySide<Lanes> (machines, outs, count, n);
}
} // namespace tarvo
