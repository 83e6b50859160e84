#include "machines/hybrid/HyKick.h"

#include "machines/dsp/Envelope.h"
#include "machines/dsp/Noise.h"
#include "machines/dsp/Oscillators.h"

#include <algorithm>

namespace tarvo
{

namespace
{
// Catalogue rows.
constexpr int kHyKickSlot = 29;
enum Param { Pitch, Bend, Decay, Nois, NDecay, Harm, Click };

constexpr float kClickFrequency = 4000.0f;
constexpr float kMaxGlideSeconds = 0.06f;
constexpr float kClickSeconds = 0.0015f;
constexpr float kEndLevel = 1.0e-4f;
} // namespace

HyKick::HyKick() : CatalogueMachine (kHyKickSlot) {}

void HyKick::prepare (double rate, int)
{
    sampleRate = rate;
    burst.prepare (rate);
    triggerCounter = 0;
    reset();
}

void HyKick::reset()
{
    active = false;
    silence();
}

void HyKick::silence()
{
    amplitude = 0.0f;
    pitchEnvelope = 0.0f;
    clickEnvelope = 0.0f;
    phase = 0.0f;
    clickPhase = 0.0f;
    burst.clear();
}

void HyKick::trigger (float vel)
{
    const float decaySeconds = physical (Decay) * 0.001f;

    endFrequency = physical (Pitch);
    startFrequency = endFrequency * std::exp2 (physical (Bend) / 12.0f);
    pitchEnvelope = 1.0f;
    pitchCoefficient = dsp::c60 (std::min (decaySeconds / 4.0f, kMaxGlideSeconds), sampleRate);
    phase = 0.0f;
    shaper.setAmount (values[Harm]);
    amplitude = 1.0f;
    amplitudeCoefficient = dsp::c60 (decaySeconds, sampleRate);
    noiseLevel = values[Nois];
    burst.start (physical (NDecay) * 0.001f, dsp::noteSeed (dsp::reseed::kHyKick, triggerCounter));
    clickLevel = values[Click];
    clickEnvelope = 1.0f;
    clickCoefficient = dsp::c60 (kClickSeconds, sampleRate);
    clickPhase = 0.0f;
    velocity = clampUnit (vel);
    active = true;
}

void HyKick::process (float* out, int n)
{
    if (! active || n < 1)
        return;

    const float invRate = (float) (1.0 / sampleRate);
    const float clickIncrement = kClickFrequency * invRate;

    for (int i = 0; i < n; ++i)
    {
        const float f = endFrequency + (startFrequency - endFrequency) * pitchEnvelope;
        phase += f * invRate;
        if (phase >= 1.0f)
            phase -= 1.0f;

        float y = shaper.shape (dsp::polySine (phase)) * amplitude;

        if (noiseLevel > 0.0f)
            y += noiseLevel * burst.tick() * 0.55f;

        if (clickLevel > 0.0f)
        {
            clickPhase += clickIncrement;
            if (clickPhase >= 1.0f)
                clickPhase -= 1.0f;
            y += clickLevel * dsp::polySine (clickPhase) * clickEnvelope * 0.45f;
            clickEnvelope *= clickCoefficient;
        }

        out[i] += velocity * 0.655f * y;
        pitchEnvelope *= pitchCoefficient;
        amplitude *= amplitudeCoefficient;

        if (amplitude < kEndLevel)
        {
            active = false;
            silence();
            return;
        }
    }
}

} // namespace tarvo
