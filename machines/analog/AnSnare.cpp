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
    sweepDepth = std::pow (2.0f, physical (kSnap) / 12.0f) - 1.0f;
    sweepCoefficient = dsp::cE (0.015, sampleRate);
    bodyCoefficient = dsp::c60 (physical (kBodyDecay) / 1000.0f, sampleRate);
    noiseCoefficient = dsp::c60 (physical (kNoiseDecay) / 1000.0f, sampleRate);
    noiseFilter.setDamping (physical (kNoiseTone), kNoiseDamping);
    balance = values[kBalance];
    velocity = clampUnit (v);
    noise = dsp::noteSeed (dsp::reseed::kAnSnare, triggerCount);
    sweepEnvelope = bodyEnvelope = noiseEnvelope = 1.0f;
    phase1 = phase2 = 0.0f;
    active = true;
}

void AnSnare::process (float* out, int n)
{
    if (! active || n < 1)
        return;

    for (int i = 0; i < n; ++i)
    {
        const float m = 1.0f + sweepDepth * sweepEnvelope;
        sweepEnvelope *= sweepCoefficient;
        analog::advance (phase1, f1 * m / sampleRate);
        analog::advance (phase2, f2 * m / sampleRate);
        const float body = (analog::triangle (phase2) * 0.6f + analog::triangle (phase1)) * 0.65f;

        const float band = noiseFilter.tick (dsp::nextNoise (noise)).bp;

        out[i] += ((1.0f - balance) * body * bodyEnvelope + balance * band * 1.6f * noiseEnvelope) * velocity;
        bodyEnvelope *= bodyCoefficient;
        noiseEnvelope *= noiseCoefficient;

        if (bodyEnvelope < dsp::kEndThreshold && noiseEnvelope < dsp::kEndThreshold)
        {
            silence();
            return;
        }
    }
}
} // namespace tarvo
