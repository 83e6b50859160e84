/*
 * Plays each note as a grain cloud multiplied by an envelope: trigger seeds and tunes both,
 * process adds their product to the output, and the voice resets itself when the envelope ends.
 */
#include "machines/grain/GrShake.h"

namespace tarvo
{
void GrShake::prepare (double rate, int)
{
    sampleRate = rate;
    cloud.setSampleRate (rate);
    triggerCount = 0;
    reset();
}

void GrShake::reset()
{
    active = false;
    cloud.clearStates();
    envelope.clear();
}

void GrShake::trigger (float v)
{
    cloud.rng = dsp::noteSeed (dsp::reseed::kGrShake, triggerCount);
    // Also zeroes the countdown, which set leaves alone, so the note opens with a grain.
    cloud.clearStates();
    cloud.set (physical (0), physical (2), physical (3), values[4], values[5], 4);
    envelope.start (physical (1) * 0.001f, sampleRate, values[6]);
    velocity = clampUnit (v);
    active = true;
}

void GrShake::process (float* out, int n)
{
    if (! active)
        return;
    for (int i = 0; i < n; ++i)
    {
        const float level = envelope.next();
        out[i] += cloud.next() * velocity * 0.5272f * level;
        if (envelope.ended())
        {
            reset();
            return;
        }
    }
}
} // namespace tarvo
