#pragma once

#include "machines/dsp/FastMath.h"

namespace tarvo::dsp
{
// Soft saturation blended in by `mix` (0..1).
inline float drive (float x, float gain, float mix)
{
    return mix > 0.0f ? x + mix * (fast::tanh (gain * x) - x) : x;
}
} // namespace tarvo::dsp
