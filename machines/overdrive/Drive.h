#pragma once

#include "machines/Machine.h"
#include "machines/dsp/Oscillators.h"

#include <algorithm>
#include <cmath>

// The waveshaper of the overdriven drums and the swept sine they share.
namespace tarvo::overdrive
{
// Blend of a soft (tanh) and a hard (clipping) saturation with make-up gain.
struct Drive
{
    float amount = 0.0f;
    float hardness = 0.0f;
    float makeUp = 1.0f;

    void set (float dist, float hard)
    {
        amount = clampUnit (dist);
        hardness = clampUnit (hard);
        makeUp = 1.0f / (1.0f + 0.45f * amount);
    }

    float operator() (float x) const
    {
        if (! (amount > 0.0f))
            return x;
        const float a = x * (1.0f + 22.0f * amount);
        const float soft = std::tanh (a);
        const float clipped = std::clamp (a, -1.0f, 1.0f);
        return ((1.0f - hardness) * soft + hardness * clipped) * makeUp;
    }
};

// One sample of a sine gliding from the start towards the end frequency:
// advances the pitch envelope and the phase (kept in 0..1) and returns the sine.
inline float sweptSine (float& phase, float& pitchEnvelope, float pitchCoefficient, float endFrequency,
                        float startFrequency, double sampleRate)
{
    const float f = (startFrequency - endFrequency) * pitchEnvelope + endFrequency;
    pitchEnvelope *= pitchCoefficient;
    phase += f / sampleRate;
    if (phase >= 1.0f)
        phase -= std::floor (phase);
    return dsp::polySine (phase);
}
} // namespace tarvo::overdrive
