#pragma once

#include "machines/dsp/Noise.h"

#include <cstdint>

// A decaying high-passed noise burst (the click of a stick or a mallet).
namespace tarvo::dsp
{
struct NoiseClick
{
    double sampleRate = 48000.0;
    float level = 0.0f;
    float levelCoefficient = 0.0f;
    float lowpass = 0.0f;
    float lowpassCoefficient = 0.15f;
    std::uint32_t noise = kNoiseSeed;

    // The low-pass coefficient for a rate: the same filter as 0.15 at 192000 Hz.
    static float lowpassCoefficientFor (double sampleRate);

    // Stores the rate and its low-pass coefficient.
    void prepare (double rate);

    // Starts a burst falling to 1/e in the given seconds, with its noise from seed.
    void start (double seconds, std::uint32_t seed);

    // Silences the burst and its low-pass.
    void clear() { level = lowpass = 0.0f; }

    float tick()
    {
        if (! (level > 0.0f))
            return 0.0f;
        const float n = nextNoise (noise);
        const float out = level * (n - lowpass);
        lowpass += (n - lowpass) * lowpassCoefficient;
        level *= levelCoefficient;
        return out;
    }
};
} // namespace tarvo::dsp
