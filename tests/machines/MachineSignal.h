#pragma once

// Signal helpers for the machine tests: fixed-length rendering, parameter setting and
// measures (spectra, energies, zero crossings). MachineRender.h adds the note playing.
#include "machines/Machine.h"

#include <algorithm>
#include <cmath>
#include <initializer_list>
#include <utility>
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

// The response of a block with a process (float) -> float to a unit impulse, over n samples.
template <class Block>
std::vector<float> impulseResponse (Block& block, int n)
{
    std::vector<float> out ((size_t) n);
    for (int i = 0; i < n; ++i)
        out[(size_t) i] = block.process (i == 0 ? 1.0f : 0.0f);
    return out;
}

// Sets parameters by index.
inline void setParams (Machine& m, std::initializer_list<std::pair<int, float>> values)
{
    for (const auto& [index, value] : values)
        m.setParam (index, value);
}

// Sets the normalised parameter values in order, from index 0.
inline void setParams (Machine& machine, std::initializer_list<float> values)
{
    int index = 0;
    for (float v : values)
        machine.setParam (index++, v);
}

inline double energy (const std::vector<float>& x, size_t from = 0, size_t to = (size_t) -1)
{
    double sum = 0.0;
    for (size_t i = from; i < std::min (to, x.size()); ++i)
        sum += (double) x[i] * x[i];
    return sum;
}

inline double rms (const std::vector<float>& x, size_t from, size_t to)
{
    return std::sqrt (energy (x, from, to) / static_cast<double> (to - from));
}

inline double meanAbs (const std::vector<float>& x, size_t from, size_t to)
{
    double sum = 0.0;
    for (size_t i = from; i < to; ++i)
        sum += std::abs (x[i]);
    return sum / static_cast<double> (to - from);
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

// Magnitude of x at freq over a Hann window, normalised by the length: decaying notes
// leak little into a neighbouring frequency.
inline double windowedMagnitudeAt (const std::vector<float>& x, double freq, double rate)
{
    std::vector<float> windowed (x.size());
    const double n = static_cast<double> (x.size());
    for (size_t i = 0; i < x.size(); ++i)
        windowed[i] = static_cast<float> ((0.5 - 0.5 * std::cos (6.283185307179586 * static_cast<double> (i) / n)) * x[i]);
    return magnitudeAt (windowed, freq, rate) / n;
}

// Mean period, in samples, of the rising zero crossings within [from, to).
inline double meanPeriod (const std::vector<float>& x, size_t from, size_t to)
{
    long first = -1, last = -1;
    int crossings = 0;
    for (size_t i = std::max<size_t> (from, 1); i < std::min (to, x.size()); ++i)
        if (x[i - 1] < 0.0f && x[i] >= 0.0f)
        {
            if (first < 0)
                first = static_cast<long> (i);
            last = static_cast<long> (i);
            ++crossings;
        }
    return crossings > 1 ? static_cast<double> (last - first) / (crossings - 1) : 0.0;
}

// Frequency from the rising zero crossings within [from, to), interpolated between samples.
inline double risingCrossingFrequency (const std::vector<float>& x, size_t from, size_t to, double rate)
{
    double first = -1.0, last = -1.0;
    int crossings = 0;
    for (size_t i = from + 1; i < to; ++i)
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

// The same over the whole run.
inline double zeroCrossingFrequency (const std::vector<float>& x, double rate)
{
    return risingCrossingFrequency (x, 0, x.size(), rate);
}
} // namespace tarvo::test
