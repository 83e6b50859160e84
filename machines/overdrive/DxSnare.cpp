/*
 * Mixes two enveloped sines with band-passed noise, then drives the sum. trigger() turns the
 * parameters into increments, coefficients and levels that stay fixed for the note, and process()
 * carries the phases, envelopes, filter and noise seed from block to block. The note ends when
 * both envelopes have died away, which resets the voice.
 */
#include "machines/overdrive/DxSnare.h"

#include "machines/dsp/Envelope.h"
#include "machines/dsp/Noise.h"
#include "machines/dsp/Oscillators.h"

#include <algorithm>

namespace tarvo
{
namespace
{
constexpr float kNoiseQ = 1.2f;
} // namespace

DxSnare::DxSnare()
    : CatalogueMachine (22)
{
}

void DxSnare::prepare (double rate, int /*maxBlock*/)
{
    sampleRate = rate;
    filter.sampleRate = rate;
    triggerCount = 0;
    reset();
}

void DxSnare::reset()
{
    active = false;
    bodyEnvelope = noiseEnvelope = 0.0f;
    phase1 = phase2 = 0.0f;
    filter.clear();
}

void DxSnare::trigger (float vel)
{
    const float f1 = physical (0);
    const float ratio = physical (1);
    increment1 = static_cast<float> (f1 / sampleRate);
    increment2 = static_cast<float> (f1 * ratio / sampleRate);
    bodyCoefficient = dsp::c60 (physical (2) / 1000.0f, sampleRate);
    noiseCoefficient = dsp::c60 (physical (3) / 1000.0f, sampleRate);
    filter.setDamping (physical (4), 1.0f / kNoiseQ);
    // Without this, a retrigger would start with the previous note's ringing still in the filter.
    filter.clear();
    noiseGain = 1.0f / kNoiseQ;
    drive.set (values[5], values[6]);
    balance = values[7];
    noise = dsp::noteSeed (dsp::reseed::kDxSnare, triggerCount);
    velocity = clampUnit (vel);
    phase1 = phase2 = 0.0f;
    bodyEnvelope = noiseEnvelope = 1.0f;
    active = true;
}

void DxSnare::process (float* out, int n)
{
    if (! active || n < 1)
        return;

    // In chunks: the phases, then both sines of the chunk vectorised, then
    // noise, drive and levels per sample.
    constexpr int kChunk = 64;
    // A block of 150 samples is cut into chunks of 64, 64 and 22.
    for (int start = 0; start < n; start += kChunk)
    {
        const int count = std::min (kChunk, n - start);
        float sines1[kChunk], sines2[kChunk];
        for (int i = 0; i < count; ++i)
        {
            // The arrays hold phases first; the calls after this loop overwrite them with sines in
            // place.
            dsp::advancePhase (phase1, increment1);
            dsp::advancePhase (phase2, increment2);
            sines1[i] = phase1;
            sines2[i] = phase2;
        }
        dsp::polySines (sines1, sines1, count);
        dsp::polySines (sines2, sines2, count);

        for (int i = 0; i < count; ++i)
        {
            const float body = (sines1[i] + sines2[i]) * 0.5f * bodyEnvelope;
            const float band = filter.tick (dsp::nextNoise (noise)).bp * noiseGain * noiseEnvelope;
            // A balance of 0 leaves only the sines, 1 only the noise.
            const float mix = (1.0f - balance) * body + balance * band;
            // The envelopes act before the drive, so distortion eases as the note fades; velocity
            // acts after it, so a soft hit is quieter but just as distorted.
            out[start + i] += drive (mix) * velocity * 1.33f;
            bodyEnvelope *= bodyCoefficient;
            noiseEnvelope *= noiseCoefficient;

            // Both must be below the threshold, as either part may outlast the other.
            if (bodyEnvelope < dsp::kEndThreshold && noiseEnvelope < dsp::kEndThreshold)
            {
                reset();
                return;
            }
        }
    }
}
} // namespace tarvo
