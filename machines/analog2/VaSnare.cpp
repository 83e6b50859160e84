#include "machines/analog2/VaSnare.h"

#include "machines/dsp/Noise.h"
#include "machines/dsp/Oscillators.h"

#include <cmath>

namespace tarvo
{
namespace
{
enum Param { kPitch, kDecay, kSnap, kNoiseDecay, kTone, kStyle, kBend };
} // namespace

VaSnare::VaSnare()
    : CatalogueMachine (61, va::kInitialRate)
{
}

void VaSnare::prepare (double rate, int)
{
    sampleRate = rate;
    noiseFilter.sampleRate = rate;
    silence();
}

void VaSnare::reset() { silence(); }

void VaSnare::silence()
{
    active = false;
    phase1 = phase2 = 0.0;
    toneEnvelope = noiseEnvelope = bendEnvelope = 0.0f;
    noiseFilter.clear();
}

void VaSnare::trigger (float v)
{
    const float style = values[kStyle];
    base = physical (kPitch);
    ratio = 1.83f - 0.23f * style;
    toneFactor = va::decay60Ms (physical (kDecay), sampleRate);
    noiseFactor = va::decay60Ms (physical (kNoiseDecay), sampleRate);
    bendFactor = static_cast<float> (std::exp (-1.0 / (0.02 * sampleRate)));
    bend = physical (kBend);
    snappy = values[kSnap];
    mix = 0.55f + 0.3f * style;
    noiseFilter.setDamping (1000.0f * std::exp2 (3.0f * values[kTone]), va::kHighpassDamping);
    noiseFilter.clear();
    velocity = clampUnit (v);
    toneEnvelope = noiseEnvelope = bendEnvelope = 1.0f;
    phase1 = 0.0;
    phase2 = 0.25;
    rng = va::kSnareSeed;
    active = true;
}

void VaSnare::process (float* out, int n)
{
    if (! active || n < 1)
        return;

    // In chunks: phases, levels and the noise per sample, then the sines of
    // the chunk in one vectorised pass, then the mix.
    for (int start = 0; start < n; start += kChunk)
    {
        const int count = stepChunk (std::min (kChunk, n - start));
        float sines1[kChunk], sines2[kChunk];
        dsp::polySines (chunk.phases1, sines1, count);
        dsp::polySines (chunk.phases2, sines2, count);
        for (int i = 0; i < count; ++i)
        {
            const float tone = (sines1[i] + mix * sines2[i]) * chunk.toneLevels[i];
            out[start + i] += 0.75f * velocity * (0.55f * tone + chunk.noises[i]);
        }
        if (! active)
            return;
    }
}

int VaSnare::stepChunk (int length)
{
    for (int i = 0; i < length; ++i)
    {
        const float f1 = base * std::exp2 (bend * bendEnvelope / 12.0f);
        va::advance (phase1, f1, sampleRate);
        va::advance (phase2, ratio * f1, sampleRate);
        chunk.phases1[i] = static_cast<float> (phase1);
        chunk.phases2[i] = static_cast<float> (phase2);
        chunk.toneLevels[i] = toneEnvelope;
        chunk.noises[i] = noiseFilter.tick (dsp::nextNoise (rng)).hp * noiseEnvelope * snappy * 1.8f;

        toneEnvelope *= toneFactor;
        noiseEnvelope *= noiseFactor;
        bendEnvelope *= bendFactor;
        if (toneEnvelope < va::kEndLevel && noiseEnvelope < va::kEndLevel)
        {
            active = false;
            return i + 1;
        }
    }
    return length;
}
} // namespace tarvo
