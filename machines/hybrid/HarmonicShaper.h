#pragma once

#include <algorithm>
#include <cmath>

namespace tarvo
{

// Shapes a sine sample into its first four harmonics (Chebyshev polynomials
// with weights 0.6, 0.45 and 0.3), divided by the root of the summed squared
// weights in use so the level stays steady.
struct HarmonicShaper
{
    float amount = 0.0f;
    float normalisation = 1.0f;

    void setAmount (float harm)
    {
        amount = std::clamp (harm, 0.0f, 1.0f);
        normalisation = std::sqrt (1.0f + 0.6525f * amount * amount);
    }

    float shape (float s) const
    {
        const float s2 = s * s;
        const float second = 2.0f * s2 - 1.0f;
        const float third = (4.0f * s2 - 3.0f) * s;
        const float fourth = 8.0f * s2 * s2 - 8.0f * s2 + 1.0f;
        return (s + amount * (0.6f * second + 0.45f * third + 0.3f * fourth)) / normalisation;
    }
};

} // namespace tarvo
