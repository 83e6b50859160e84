#pragma once

#include <cmath>

namespace tarvo::dsp
{
// Amplitude modulation by a sine: depth 1 swings between silence and full level.
struct Tremolo
{
    double rate = 48000.0;
    float phase = 0.0f;

    void prepare (double machineRate)
    {
        rate = machineRate;
        phase = 0.0f;
    }

    float process (float x, float depth, float freq)
    {
        if (depth <= 0.0f)
            return x;

        phase += static_cast<float> (freq / rate);
        if (phase >= 1.0f)
            phase -= 1.0f;
        return x * (1.0f - depth * (1.0f - std::sin (6.2831853f * phase)) * 0.5f);
    }
};
} // namespace tarvo::dsp
