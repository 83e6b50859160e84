#pragma once

// The state-variable filter with trapezoidal integration.
namespace tarvo::dsp
{
// The filter's outputs for one input, of a float or of lanes of floats.
template <typename T>
struct SvfOut
{
    T lp, bp, hp;
};

// One step of the filter, of a float or of lanes of floats.
template <typename T>
inline SvfOut<T> svfStep (T x, T k, T a1, T a2, T a3, T& ic1, T& ic2)
{
    const T w = x - ic2;
    const T bp = a1 * ic1 + a2 * w;
    const T lp = ic2 + a2 * ic1 + a3 * w;
    ic1 = 2.0f * bp - ic1;
    ic2 = 2.0f * lp - ic2;
    return { lp, bp, x - k * bp - lp };
}

struct Svf
{
    using Out = SvfOut<float>;

    double sampleRate = 48000.0;
    float k = 1.0f;
    float a1 = 0.0f, a2 = 0.0f, a3 = 0.0f;
    float ic1 = 0.0f, ic2 = 0.0f;

    // Tunes to f (10 Hz .. 0.45 x rate) with damping 1 / q; the states are kept.
    void set (float f, float q);

    // Tunes with a fixed damping k.
    void setDamping (float f, float damping);

    Out tick (float x) { return svfStep (x, k, a1, a2, a3, ic1, ic2); }

    void clear() { ic1 = ic2 = 0.0f; }
};
} // namespace tarvo::dsp
