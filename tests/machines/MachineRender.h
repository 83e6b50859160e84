#pragma once

#include "machines/Machine.h"

#include <algorithm>
#include <cmath>
#include <initializer_list>
#include <utility>
#include <vector>

// Rendering helpers for machine tests.
namespace tarvo::test
{
constexpr double kRate = 192000.0;
constexpr int kBlock = 256;

// Renders n samples in blocks into a zeroed buffer.
inline std::vector<float> render (Machine& m, int n)
{
    std::vector<float> out (static_cast<size_t> (n), 0.0f);
    for (int start = 0; start < n; start += kBlock)
        m.process (out.data() + start, std::min (kBlock, n - start));
    return out;
}

// Renders block by block until the machine goes inactive (or maxSamples);
// returns the samples rendered, trailing silence of the last block included.
inline std::vector<float> renderToEnd (Machine& m, int maxSamples)
{
    std::vector<float> out;
    std::vector<float> block (kBlock);
    while (m.isActive() && static_cast<int> (out.size()) < maxSamples)
    {
        std::fill (block.begin(), block.end(), 0.0f);
        m.process (block.data(), kBlock);
        out.insert (out.end(), block.begin(), block.end());
    }
    return out;
}

// Sets parameters by index.
inline void setParams (Machine& m, std::initializer_list<std::pair<int, float>> values)
{
    for (const auto& [index, value] : values)
        m.setParam (index, value);
}

inline float peak (const std::vector<float>& x, size_t from = 0, size_t to = SIZE_MAX)
{
    float p = 0.0f;
    for (size_t i = from; i < std::min (to, x.size()); ++i)
        p = std::max (p, std::abs (x[i]));
    return p;
}

// The sample index where the signal first crosses zero upwards after `from`, or -1.
inline long risingZeroCrossing (const std::vector<float>& x, size_t from)
{
    for (size_t i = std::max<size_t> (from, 1); i < x.size(); ++i)
        if (x[i - 1] < 0.0f && x[i] >= 0.0f)
            return static_cast<long> (i);
    return -1;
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
} // namespace tarvo::test
