/*
 * Builds a snare from two triangle oscillators and band-passed noise, each part with its own
 * decay. trigger computes pitches, coefficients and the noise seed; process advances a pitch sweep
 * shared by both oscillators, mixes the parts by balance and adds them to the output. prepare has
 * to set the rate before trigger, since the decay coefficients depend on it.
 */
#include "machines/analog/AnSnare.h"

#include "machines/analog/AnalogShapes.h"
#include "machines/dsp/Envelope.h"

#include <cmath>

namespace tarvo
{
namespace
{
enum Param { kPitch, kDetune, kBodyDecay, kNoiseDecay, kNoiseTone, kSnap, kBalance };
constexpr float kNoiseDamping = 2.0f / 3.0f; // Q 1.5
} // namespace

AnSnare::AnSnare()
    : CatalogueMachine (1)
{
}

void AnSnare::prepare (double rate, int)
{
    sampleRate = rate;
    noiseFilter.sampleRate = rate;
    triggerCount = 0;
    silence();
}

void AnSnare::reset() { silence(); }

void AnSnare::silence()
{
    active = false;
    sweepEnvelope = bodyEnvelope = noiseEnvelope = 0.0f;
    phase1 = phase2 = 0.0f;
    noiseFilter.clear();
}

void AnSnare::trigger (float v)
{
    f1 = physical (kPitch);
    f2 = f1 * physical (kDetune);
    // Frequency factor at the start, less one: a snap of 12 semitones gives 1, so the pitch starts
    // at twice its value and falls back to it.
    sweepDepth = std::pow (2.0f, physical (kSnap) / 12.0f) - 1.0f;
    sweepCoefficient = dsp::cE (0.015, sampleRate);
    bodyCoefficient = dsp::c60 (physical (kBodyDecay) / 1000.0f, sampleRate);
    noiseCoefficient = dsp::c60 (physical (kNoiseDecay) / 1000.0f, sampleRate);
    noiseFilter.setDamping (physical (kNoiseTone), kNoiseDamping);
    balance = values[kBalance];
    velocity = clampUnit (v);
    noise = dsp::noteSeed (dsp::reseed::kAnSnare, triggerCount);
    sweepEnvelope = bodyEnvelope = noiseEnvelope = 1.0f;
    // The body starts from the same phase at every hit, while the noise filter keeps its state
    // through a retrigger.
    phase1 = phase2 = 0.0f;
    active = true;
}

void AnSnare::process (float* out, int n)
{
    if (! active || n < 1)
        return;

    // Local copies: the output stores cannot alias them, so they stay in registers.
    auto p1 = phase1, p2 = phase2;
    auto filter = noiseFilter;
    auto seed = noise;
    float sweepLevel = sweepEnvelope, bodyLevel = bodyEnvelope, noiseLevel = noiseEnvelope;
    auto keep = [&] {
        phase1 = p1;
        phase2 = p2;
        noiseFilter = filter;
        noise = seed;
        sweepEnvelope = sweepLevel;
        bodyEnvelope = bodyLevel;
        noiseEnvelope = noiseLevel;
    };

    for (int i = 0; i < n; ++i)
    {
        const float m = 1.0f + sweepDepth * sweepLevel;
        sweepLevel *= sweepCoefficient;
        // advance subtracts at most one turn, so the step has to stay below 1, the sweep included.
        analog::advance (p1, f1 * m / sampleRate);
        analog::advance (p2, f2 * m / sampleRate);
        const float body = (analog::triangle (p2) * 0.6f + analog::triangle (p1)) * 0.65f;

        const float band = filter.tick (dsp::nextNoise (seed)).bp;

        out[i] += ((1.0f - balance) * body * bodyLevel + balance * band * 1.6f * noiseLevel) * velocity;
        bodyLevel *= bodyCoefficient;
        noiseLevel *= noiseCoefficient;

        // Both have to fade: the longer of the two decays sets the length, whatever the balance.
        if (bodyLevel < dsp::kEndThreshold && noiseLevel < dsp::kEndThreshold)
        {
            keep();
            silence();
            return;
        }
    }
    keep();
}
} // namespace tarvo
