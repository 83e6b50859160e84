/*
 * Adds enveloped noise to out: trigger() sets two band-passes, the gain and two falling envelopes,
 * and process() runs one noise stream through both filters until the decay is spent. prepare()
 * must run first, as the filters and coefficients depend on the sample rate.
 */
#include "machines/physical/PmShaker.h"

#include "machines/dsp/Envelope.h"
#include "machines/physical/Resonance.h"

namespace tarvo
{
PmShaker::PmShaker()
    : CatalogueMachine (18)
{
}

void PmShaker::prepare (double rate, int /*maxBlock*/)
{
    sampleRate = rate;
    upper.sampleRate = rate;
    lower.sampleRate = rate;
    triggerCount = 0;
    reset();
}

void PmShaker::reset()
{
    active = false;
    attackState = 1.0f;
    decayEnvelope = 0.0f;
    upper.clear();
    lower.clear();
}

void PmShaker::trigger (float vel)
{
    const float q = physical::resonance (physical (1));
    inverseQ = 1.0f / q;
    const float f = physical (0);
    upper.set (f, q);
    lower.set (f * 0.5f, q);
    upper.clear();
    lower.clear();
    // Falls from 1 towards 0 and is used as 1 - attackState, so the note fades in from silence.
    attackState = 1.0f;
    attackCoefficient = dsp::c5 (physical (2) / 1000.0f, sampleRate);
    decayEnvelope = 1.0f;
    decayCoefficient = dsp::c60 (physical (3) / 1000.0f, sampleRate);
    body = values[4];
    noise = dsp::noteSeed (dsp::reseed::kPmShaker, triggerCount);
    gain = dsp::rateLoudness (sampleRate) * clampUnit (vel);
    active = true;
}

void PmShaker::process (float* out, int n)
{
    if (! active || n < 1)
        return;

    for (int i = 0; i < n; ++i)
    {
        const float x = dsp::nextNoise (noise);
        const float y1 = upper.tick (x).bp * inverseQ;
        const float y2 = lower.tick (x).bp * inverseQ;
        // body crossfades the bands: 0.25 gives 0.75 of the upper and 0.25 of the lower.
        out[i] += ((1.0f - body) * y1 + body * y2) * gain * 4.37f * decayEnvelope * (1.0f - attackState);
        attackState *= attackCoefficient;
        decayEnvelope *= decayCoefficient;

        if (decayEnvelope < dsp::kEndThreshold)
        {
            reset();
            return;
        }
    }
}
} // namespace tarvo
