#pragma once

#include <cmath>

namespace tarvo::dsp
{
// Sample-and-hold from the host rate (amount 0) down to 300 Hz (amount 1).
struct RateReducer
{
    float held = 0.0f;
    float phase = 1.0f;
    float ratio = 300.0f / 48000.0f; // 300 Hz over the host rate

    void prepare (double hostRate)
    {
        ratio = static_cast<float> (300.0 / hostRate);
        reset();
    }

    // The next sample is taken at once.
    void reset()
    {
        held = 0.0f;
        phase = 1.0f;
    }

    float process (float x, float amount)
    {
        if (amount <= 0.0f)
            return x;

        phase += std::pow (ratio, amount);
        if (phase < 1.0f)
            return held;
        phase -= std::floor (phase);
        held = x;
        return x;
    }
};
} // namespace tarvo::dsp
