#pragma once

// Measures for the family tests of the machines, beside those of MachineSignal.h.
#include "tests/machines/MachineSignal.h"

#include <cmath>
#include <memory>
#include <vector>

namespace tarvo::test
{
template <class T>
std::unique_ptr<Machine> makeMachine()
{
    return std::make_unique<T>();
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
