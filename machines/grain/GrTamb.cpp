/*
 * Mixes two grain clouds under one shared envelope, whose end resets the voice; the second cloud
 * is tuned and run only when its amount is above 0.
 */
#include "machines/grain/GrTamb.h"

namespace tarvo
{
void GrTamb::prepare (double rate, int)
{
    sampleRate = rate;
    jingles.setSampleRate (rate);
    rattle.setSampleRate (rate);
    triggerCount = 0;
    reset();
}

void GrTamb::reset()
{
    active = false;
    jingles.clearStates();
    rattle.clearStates();
    envelope.clear();
}

void GrTamb::trigger (float v)
{
    // Copied before the first noteSeed call, so both clouds are seeded from the same count
    // whatever that call does to the member.
    std::uint32_t count = triggerCount;
    jingles.rng = dsp::noteSeed (dsp::reseed::kGrTambFirst, triggerCount);
    jingles.clearStates();
    const float grains = physical (0);
    const float pitch = physical (3);
    jingles.set (grains, physical (2), pitch, values[4], values[6], 4);

    rattleAmount = values[5];
    if (rattleAmount > 0.0f)
    {
        rattle.rng = dsp::noteSeed (dsp::reseed::kGrTambSecond, count);
        // The set call clears the two resonators it uses but not the countdown, so this makes the
        // rattle start on the first sample.
        rattle.countdown = 0.0f;
        rattle.set (3.5f * grains, 4.0f, 1.65f * pitch, 0.85f, 1.0f, 2);
    }

    envelope.start (physical (1) * 0.001f, sampleRate, values[7]);
    velocity = clampUnit (v);
    active = true;
}

void GrTamb::process (float* out, int n)
{
    if (! active)
        return;
    for (int i = 0; i < n; ++i)
    {
        const float level = envelope.next();
        float s = jingles.next();
        if (rattleAmount > 0.0f)
            s += 0.7f * rattleAmount * rattle.next();
        out[i] += velocity * 1.7844f * level * s;
        if (envelope.ended())
        {
            reset();
            return;
        }
    }
}
} // namespace tarvo
