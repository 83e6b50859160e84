/*
 * Plays one-shot rim hits: trigger() turns the parameters into filter, burst and decay settings,
 * and process() adds a noise burst to out, both through the band-pass and directly. The decaying
 * envelope ends the note. prepare() must come first, since trigger() needs the sample rate.
 */
#include "machines/physical/PmRim.h"

#include "machines/dsp/Envelope.h"
#include "machines/physical/Resonance.h"

namespace tarvo
{
PmRim::PmRim()
    : CatalogueMachine (19)
{
}

void PmRim::prepare (double rate, int /*maxBlock*/)
{
    sampleRate = rate;
    click.prepare (rate);
    filter.sampleRate = rate;
    triggerCount = 0;
    reset();
}

// Leaves triggerCount alone: process() calls this at a note's end, and zeroing it would hand
// noteSeed the same count for the next hit.
void PmRim::reset()
{
    active = false;
    envelope = 0.0f;
    click.clear();
    filter.clear();
}

void PmRim::trigger (float vel)
{
    const float q = physical::resonance (physical (4));
    inverseQ = 1.0f / q;
    filter.set (physical (0), q);
    filter.clear();
    snap = values[1];
    click.start (physical (2) / 1000.0f, dsp::noteSeed (dsp::reseed::kPmRim, triggerCount));
    decayCoefficient = dsp::c60 (physical (3) / 1000.0f, sampleRate);
    velocity = clampUnit (vel);
    envelope = 1.0f;
    active = true;
}

void PmRim::process (float* out, int n)
{
    if (! active || n < 1)
        return;

    // Local copies: the output stores cannot alias them, so they stay in registers.
    auto burst = click;
    auto resonator = filter;
    float level = envelope;
    auto keep = [&] {
        click = burst;
        filter = resonator;
        envelope = level;
    };

    for (int i = 0; i < n; ++i)
    {
        const float e = burst.tick();
        const float y = resonator.tick (e).bp * inverseQ;
        out[i] += (y * level + 0.6f * snap * e) * velocity * 3.43f;
        level *= decayCoefficient;

        if (level < dsp::kEndThreshold)
        {
            // State goes back before reset() clears it; the other order would restore the ringing.
            keep();
            reset();
            return;
        }
    }
    keep();
}
} // namespace tarvo
