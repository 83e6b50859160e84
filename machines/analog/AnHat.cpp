/*
 * Mixes six square waves with noise, filters the mix through a band-pass and then a high-pass, and
 * adds it to the output under one decaying envelope. trigger turns the parameters into increments,
 * filter settings and a decay factor, which process then reads sample by sample. prepare must come
 * before a trigger at a new rate, since those values are computed from sampleRate.
 */
#include "machines/analog/AnHat.h"

#include "machines/dsp/Envelope.h"
#include "machines/analog/AnalogShapes.h"

#include <algorithm>
#include <cmath>
#include <iterator>

namespace tarvo
{
namespace
{
enum Param { kPitch, kSpread, kDecay, kHpf, kBpf, kNoiseMix, kSizzle };

// Bases of the oscillator ratios, each raised to the spread (the first is the fundamental).
constexpr float kRatioBases[AnHat::kOscillators] = { 1.0f, 1.34f, 1.68f, 2.05f, 2.32f, 2.85f };
constexpr float kHighpassDamping = 1.0f / 0.7f;
} // namespace

AnHat::AnHat()
    : CatalogueMachine (3)
{
}

void AnHat::prepare (double rate, int)
{
    sampleRate = rate;
    bandpass.sampleRate = highpass.sampleRate = rate;
    triggerCount = 0;
    silence();
}

void AnHat::reset() { silence(); }

void AnHat::silence()
{
    active = false;
    envelope = 0.0f;
    std::fill (std::begin (phases), std::end (phases), 0.0f);
    bandpass.clear();
    highpass.clear();
}

void AnHat::trigger (float v)
{
    const float f = physical (kPitch);
    const float spread = physical (kSpread) / 100.0f;
    // A spread of 0 puts all six squares at the pitch and 1 gives the ratios as listed; at 0.5 the
    // base 2.05 becomes about 1.43.
    for (int k = 0; k < kOscillators; ++k)
        increments[k] = static_cast<float> (f * std::pow (kRatioBases[k], spread) / sampleRate);
    amplitudeCoefficient = dsp::c60 (physical (kDecay) / 1000.0f, sampleRate);
    bandpass.set (physical (kBpf), std::max (0.5f, 0.7f + 7.3f * values[kSizzle]));
    highpass.setDamping (physical (kHpf), kHighpassDamping);
    noiseMix = values[kNoiseMix];
    velocity = clampUnit (v);
    noise = dsp::noteSeed (dsp::reseed::kAnHat, triggerCount);
    // Phases and filter states are left alone, so a retrigger of a sounding hat carries on from
    // them.
    envelope = 1.0f;
    active = true;
}

void AnHat::process (float* out, int n)
{
    if (! active || n < 1)
        return;

    for (int i = 0; i < n; ++i)
    {
        const float m = analog::squareSum (phases, increments) / static_cast<float> (kOscillators);
        // Crossfade: 0 leaves the squares alone, 1 the noise alone.
        const float x = m + noiseMix * (dsp::nextNoise (noise) - m);
        const float h = highpass.tick (bandpass.tick (x).bp).hp;

        out[i] += h * velocity * 2.2f * envelope;
        envelope *= amplitudeCoefficient;

        if (envelope < dsp::kEndThreshold)
        {
            silence();
            return;
        }
    }
}
} // namespace tarvo
