#pragma once

// Small helpers for the machine tests: rendering a machine and measuring its output.
#include "machines/Machine.h"

#include <cmath>
#include <vector>

namespace tarvo::test
{
// Renders n samples of a machine in blocks of `block`.
inline std::vector<float> render (Machine& m, int n, int block = 64)
{
    std::vector<float> out (static_cast<size_t> (n), 0.0f);
    for (int i = 0; i < n; i += block)
        m.process (out.data() + i, std::min (block, n - i));
    return out;
}

// Magnitude of the signal at a frequency (single-bin Goertzel over a Hann window),
// normalised by the length.
inline double magnitudeAt (const std::vector<float>& x, double frequency, double sampleRate)
{
    const double w = 6.283185307179586 * frequency / sampleRate;
    const double c = 2.0 * std::cos (w);
    const double n = static_cast<double> (x.size());
    double s1 = 0.0, s2 = 0.0;
    for (size_t i = 0; i < x.size(); ++i)
    {
        const double hann = 0.5 - 0.5 * std::cos (6.283185307179586 * static_cast<double> (i) / n);
        const double s = hann * x[i] + c * s1 - s2;
        s2 = s1;
        s1 = s;
    }
    return std::sqrt (std::max (0.0, s1 * s1 + s2 * s2 - c * s1 * s2)) / n;
}

inline bool allFinite (const std::vector<float>& x)
{
    for (float v : x)
        if (! std::isfinite (v))
            return false;
    return true;
}

inline float peakOf (const std::vector<float>& x)
{
    float peak = 0.0f;
    for (float v : x)
        peak = std::max (peak, std::abs (v));
    return peak;
}
} // namespace tarvo::test
