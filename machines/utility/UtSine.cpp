/*
 * Builds a swept sine in chunks of up to 64 samples. stepChunk advances the phase, hold and
 * envelope sample by sample and stores phases and levels; process then turns the phases into sines
 * in one call and adds them to the output. stepChunk moves the note's state on, so it must run
 * once per chunk and in order.
 */
#include "machines/utility/UtSine.h"

#include "machines/dsp/Envelope.h"
#include "machines/dsp/Oscillators.h"

#include <algorithm>
#include <cmath>

namespace tarvo
{
namespace
{
enum Param { kPitch, kBend, kBendTime, kDecay, kHold };
} // namespace

UtSine::UtSine()
    : CatalogueMachine (12)
{
}

void UtSine::prepare (double rate, int)
{
    sampleRate = rate;
    silence();
}

void UtSine::reset() { silence(); }

void UtSine::silence()
{
    active = false;
    amplitudeEnvelope = 0.0f;
    sweep.clear();
    holdLeft = 0;
}

void UtSine::trigger (float v)
{
    sweep.start (physical (kPitch), physical (kBend), dsp::cE (physical (kBendTime) / 1000.0f, sampleRate));
    amplitudeCoefficient = dsp::c60 (physical (kDecay) / 1000.0f, sampleRate);
    holdLeft = static_cast<std::int32_t> (sampleRate * physical (kHold) / 1000.0);
    velocity = clampUnit (v);
    amplitudeEnvelope = 1.0f;
    active = true;
}

void UtSine::process (float* out, int n)
{
    if (! active || n < 1)
        return;

    // In chunks: phases and levels per sample, then the sines vectorised.
    for (int start = 0; start < n; start += kChunk)
    {
        // Starts false for each chunk because stepChunk only sets it to true and does not clear
        // it.
        bool ends = false;
        // The last chunk takes the remainder: 150 samples run as 64, 64 and 22.
        const int count = stepChunk (std::min (kChunk, n - start), ends);
        float sines[kChunk];
        dsp::polySines (chunk.phases, sines, count);
        for (int i = 0; i < count; ++i)
            out[start + i] += sines[i] * velocity * 0.55f * chunk.levels[i];
        if (ends)
        {
            silence();
            return;
        }
    }
}

int UtSine::stepChunk (int length, bool& ends)
{
    const float period = static_cast<float> (1.0 / sampleRate);
    for (int i = 0; i < length; ++i)
    {
        chunk.phases[i] = sweep.next (period);
        analog::holdThenDecay (holdLeft, amplitudeEnvelope, amplitudeCoefficient);
        chunk.levels[i] = amplitudeEnvelope;
        if (holdLeft == 0 && amplitudeEnvelope < dsp::kEndThreshold)
        {
            ends = true;
            // Includes the sample that fell below the threshold, as its phase and level are
            // already stored: ending at i = 9 returns 10.
            return i + 1;
        }
    }
    return length;
}
} // namespace tarvo
