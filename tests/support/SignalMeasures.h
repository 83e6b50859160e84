#pragma once

// The two measures every audio test uses.
#include <algorithm>
#include <cmath>
#include <cstdint>
#include <vector>

namespace tarvo::test
{
inline bool allFinite (const std::vector<float>& x)
{
    for (float v : x)
        if (! std::isfinite (v))
            return false;
    return true;
}

// Largest magnitude of x[from, to).
inline float peak (const std::vector<float>& x, size_t from = 0, size_t to = SIZE_MAX)
{
    float p = 0.0f;
    for (size_t i = from; i < std::min (to, x.size()); ++i)
        p = std::max (p, std::abs (x[i]));
    return p;
}
} // namespace tarvo::test
