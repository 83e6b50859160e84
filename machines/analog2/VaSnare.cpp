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

    for (int i = 0; i < n; ++i)
    {
        const float f1 = base * std::exp2 (bend * bendEnvelope / 12.0f);
        va::advance (phase1, f1, sampleRate);
        va::advance (phase2, ratio * f1, sampleRate);
        const float tone = (dsp::polySine (static_cast<float> (phase1)) + mix * dsp::polySine (static_cast<float> (phase2))) * toneEnvelope;
        const float noise = noiseFilter.tick (dsp::nextNoise (rng)).hp * noiseEnvelope * snappy * 1.8f;

        toneEnvelope *= toneFactor;
        noiseEnvelope *= noiseFactor;
        bendEnvelope *= bendFactor;

        out[i] += 0.75f * velocity * (0.55f * tone + noise);
        if (toneEnvelope < va::kEndLevel && noiseEnvelope < va::kEndLevel)
        {
            active = false;
            return;
        }
    }
}
} // namespace tarvo
