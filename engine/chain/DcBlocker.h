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

    // Filters n samples in place.
    void run (float* x, int n)
    {
        DcBlocker local = *this; // the stores cannot alias it: its state stays in registers
        for (int i = 0; i < n; ++i)
            x[i] = local.process (x[i]);
        *this = local;
    }
};
} // namespace tarvo::dsp
