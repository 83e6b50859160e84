#pragma once

// The state-variable filter with trapezoidal integration.
namespace tarvo::dsp
{
struct Svf
{
    struct Out
    {
        float lp, bp, hp;
    };

    double sampleRate = 48000.0;
    float k = 1.0f;
    float a1 = 0.0f, a2 = 0.0f, a3 = 0.0f;
    float ic1 = 0.0f, ic2 = 0.0f;

    // Tunes to f (10 Hz .. 0.45 x rate) with damping 1 / q; the states are kept.
    void set (float f, float q);

    // Tunes with a fixed damping k.
    void setDamping (float f, float damping);

    Out tick (float x)
    {
        const float w = x - ic2;
        const float bp = a1 * ic1 + a2 * w;
        const float lp = ic2 + a2 * ic1 + a3 * w;
        ic1 = 2.0f * bp - ic1;
        ic2 = 2.0f * lp - ic2;
        return { lp, bp, x - k * bp - lp };
    }

    void clear() { ic1 = ic2 = 0.0f; }
};
} // namespace tarvo::dsp
