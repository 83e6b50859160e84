#pragma once

#include <algorithm>

namespace tarvo::physical
{
// A filter Q taken from a parameter, kept at 0.5 or above.
inline float resonance (float q) { return std::max (q, 0.5f); }
} // namespace tarvo::physical
