#pragma once

// Small signal helpers for the machine tests: rendering and single-bin spectra.
#include "machines/Machine.h"

#include <algorithm>
#include <cmath>
#include <initializer_list>
#include <vector>

namespace tarvo::test
{

// Renders n samples of a machine into a zeroed buffer, in blocks of 256.
inline std::vector<float> renderMachine (Machine& machine, int n)
{
    std::vector<float> out ((size_t) n, 0.0f);
    for (int start = 0; start < n; start += 256)
        machine.process (out.data() + start, std::min (256, n - start));
    return out;
}

// Magnitude of x at freq (a single-bin Goertzel over the whole run).
inline double magnitudeAt (const std::vector<float>& x, double freq, double rate)
{
    const double w = 2.0 * 3.14159265358979323846 * freq / rate;
    const double c = 2.0 * std::cos (w);
    double s1 = 0.0, s2 = 0.0;
    for (float v : x)
    {
        const double s = v + c * s1 - s2;
        s2 = s1;
        s1 = s;
    }
    return std::sqrt (std::max (0.0, s1 * s1 + s2 * s2 - c * s1 * s2));
}

// Frequency from the rising zero crossings (interpolated) between the first and the last.
inline double zeroCrossingFrequency (const std::vector<float>& x, double rate)
{
    double first = -1.0, last = -1.0;
    int crossings = 0;
    for (size_t i = 1; i < x.size(); ++i)
        if (x[i - 1] < 0.0f && x[i] >= 0.0f)
        {
            const double t = (double) (i - 1) + (double) x[i - 1] / ((double) x[i - 1] - (double) x[i]);
            if (first < 0.0)
                first = t;
            last = t;
            ++crossings;
        }
    return crossings > 1 ? (crossings - 1) * rate / (last - first) : 0.0;
}

inline double energy (const std::vector<float>& x, size_t from = 0, size_t to = (size_t) -1)
{
    double sum = 0.0;
    for (size_t i = from; i < std::min (to, x.size()); ++i)
        sum += (double) x[i] * x[i];
    return sum;
}

// Sets the normalised parameter values in order, from index 0.
inline void setParams (Machine& machine, std::initializer_list<float> values)
{
    int index = 0;
    for (float v : values)
        machine.setParam (index++, v);
}

} // namespace tarvo::test
