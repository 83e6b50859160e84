#pragma once

#include "machines/dsp/Noise.h"

#include <cstdint>

// A noise burst whose amplitude falls by a factor every sample (the stroke of a stick).
namespace tarvo::collision
{
struct NoiseBurst
{
    std::uint32_t rng = dsp::kNoiseSeed;
    float amplitude = 0.0f;
    float factor = 0.0f;

    float next()
    {
        if (! (amplitude > 0.0f))
            return 0.0f;
        const float e = dsp::nextNoise (rng) * amplitude;
        amplitude *= factor;
        return e;
    }
};
} // namespace tarvo::collision
