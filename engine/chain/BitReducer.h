#pragma once

#include <cmath>

namespace tarvo::dsp
{
// Quantises x to 2^(16 - 13 b) levels over -1..1; b = 0 passes x unchanged.
inline float bitReduce (float x, float b)
{
    if (b <= 0.0f)
        return x;
    const float levels = std::exp2 (16.0f - 13.0f * b);
    const float q = 2.0f / levels;
    return q * std::round (x / q);
}
} // namespace tarvo::dsp
