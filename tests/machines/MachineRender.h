#pragma once

#include "machines/Machine.h"
#include "tests/machines/MachineSignal.h"

#include <algorithm>
#include <cmath>
#include <initializer_list>
#include <utility>
#include <vector>

// Rendering and pitch helpers for machine tests, beside those of MachineSignal.h.
namespace tarvo::test
{
constexpr double kRate = 192000.0;
constexpr int kBlock = 256;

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
