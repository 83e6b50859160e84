#pragma once

namespace tarvo::dsp
{
// One-pole high-pass near 5 Hz.
struct DcBlocker
{
    float c = 0.99934f;
    float x1 = 0.0f;
    float y1 = 0.0f;

    void prepare (double hostRate)
    {
        c = static_cast<float> (1.0 - 10.0 * 3.141592653589793 / hostRate);
        reset();
    }

    void reset() { x1 = y1 = 0.0f; }

    float process (float x)
    {
        const float y = c * y1 + x - x1;
        x1 = x;
        y1 = y;
        return y;
    }
};
} // namespace tarvo::dsp
