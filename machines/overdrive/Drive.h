#pragma once

#include "machines/Machine.h"
#include "machines/dsp/FastMath.h"

#include <algorithm>
#include <cmath>

// The waveshaper of the overdriven drums.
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
        const float soft = dsp::fast::tanh (a);
        const float clipped = std::clamp (a, -1.0f, 1.0f);
        return ((1.0f - hardness) * soft + hardness * clipped) * makeUp;
    }
};
} // namespace tarvo::overdrive
