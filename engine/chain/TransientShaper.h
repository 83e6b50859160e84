#pragma once

#include <algorithm>
#include <cmath>

namespace tarvo::dsp
{
// Raises (amount > 0) or lowers (amount < 0) attacks: the gain follows the gap
// between a fast and a slow envelope follower, kept within 0.25..4.
struct TransientShaper
{
    float fast = 0.0f;
    float slow = 0.0f;
    float fastAttack = 0.0f;
    float slowCoefficient = 0.0f; // slow attack and release, and the fast release

    void prepare (double hostRate)
    {
        fastAttack = static_cast<float> (1.0 - std::exp (-1.0 / (0.0015 * hostRate)));
        slowCoefficient = static_cast<float> (1.0 - std::exp (-1.0 / (0.04 * hostRate)));
        fast = slow = 0.0f;
    }

    float process (float x, float amount)
    {
        if (amount == 0.0f)
            return x;

        const float a = std::abs (x);
        fast += (a > fast ? fastAttack : slowCoefficient) * (a - fast);
        slow += slowCoefficient * (a - slow);
        const float gain = 1.0f + 6.0f * amount * std::max (fast - slow, 0.0f);
        return x * std::clamp (gain, 0.25f, 4.0f);
    }
};
} // namespace tarvo::dsp
