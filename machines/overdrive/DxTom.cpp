/*
 * Plays a driven, swept sine with an amplitude envelope, adding it to the output. trigger() starts
 * the tone and process() fetches it in runs of up to 64 samples.
 */
#include "machines/overdrive/DxTom.h"

#include <algorithm>

namespace tarvo
{
DxTom::DxTom()
    : CatalogueMachine (23)
{
}

void DxTom::prepare (double rate, int /*maxBlock*/)
{
    sampleRate = rate;
    reset();
}

void DxTom::reset()
{
    active = false;
    tone.clear();
}

void DxTom::trigger (float vel)
{
    tone.start (*this, sampleRate);
    velocity = clampUnit (vel);
    active = true;
}

void DxTom::process (float* out, int n)
{
    if (! active || n < 1)
        return;

    constexpr int kChunk = 64;
    float tones[kChunk];
    for (int i = 0; i < n; ++i)
    {
        if (i % kChunk == 0)
            tone.nextRun (sampleRate, tones, std::min (kChunk, n - i));
        // Velocity and envelope scale the already driven tone, so neither changes its distortion.
        out[i] += tones[i % kChunk] * velocity * 1.36f * tone.amplitudeEnvelope;

        if (tone.decayed())
        {
            reset();
            return;
        }
    }
}
} // namespace tarvo
