#pragma once

#include "machines/MachineRegistry.h"
#include "tests/machines/MachineSignal.h"

#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <utility>
#include <vector>

// Playing single notes of catalogue machines, for the analog, utility and second analog kit tests.
namespace tarvo::testing
{
constexpr double kRate = 192000.0;

using Settings = std::vector<std::pair<int, float>>; // parameter index, normalised value

// A prepared instance of the machine with the given id, with the settings applied.
inline std::unique_ptr<Machine> prepared (const char* id, const Settings& settings = {}, double rate = kRate)
{
    const int index = MachineRegistry::indexOfId (id);
    EXPECT_GE (index, 0) << id;
    const auto factory = MachineRegistry::get (index).factory;
    EXPECT_NE (factory, nullptr) << id;
    if (factory == nullptr)
        return nullptr;
    auto m = factory();
    m->prepare (rate, 512);
    for (const auto& [k, v] : settings)
        m->setParam (k, v);
    return m;
}

// Triggers and renders n samples.
inline std::vector<float> note (Machine& m, int n, float velocity = 1.0f)
{
    m.trigger (velocity);
    return test::renderMachine (m, n);
}

// Samples rendered, one at a time, until the machine turned inactive (limit when it never did).
inline int samplesUntilEnd (Machine& m, int limit)
{
    float sink = 0.0f;
    for (int i = 0; i < limit; ++i)
    {
        m.process (&sink, 1);
        if (! m.isActive())
            return i + 1;
    }
    return limit;
}

inline double rms (const std::vector<float>& x, size_t from, size_t to)
{
    return std::sqrt (test::energy (x, from, to) / static_cast<double> (to - from));
}

inline double meanAbs (const std::vector<float>& x, size_t from, size_t to)
{
    double sum = 0.0;
    for (size_t i = from; i < to; ++i)
        sum += std::abs (x[i]);
    return sum / static_cast<double> (to - from);
}

// Frequency from the rising zero crossings within [from, to), interpolated between samples.
inline double risingCrossingFrequency (const std::vector<float>& x, size_t from, size_t to, double rate)
{
    double first = -1.0, last = -1.0;
    int cycles = -1;
    for (size_t i = from + 1; i < to; ++i)
        if (x[i - 1] < 0.0f && x[i] >= 0.0f)
        {
            const double t = static_cast<double> (i - 1) + x[i - 1] / (x[i - 1] - x[i]);
            if (first < 0.0)
                first = t;
            last = t;
            ++cycles;
        }
    return cycles > 0 ? rate * cycles / (last - first) : 0.0;
}
} // namespace tarvo::testing
