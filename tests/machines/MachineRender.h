#pragma once

// Making and playing machines for the machine tests, beside the measures of MachineSignal.h.
#include "tests/support/SignalMeasures.h"
#include "machines/MachineRegistry.h"
#include "tests/machines/MachineSignal.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <memory>
#include <utility>
#include <vector>

namespace tarvo::test
{
constexpr double kRate = 192000.0;
constexpr int kBlock = 256;

using Settings = std::vector<std::pair<int, float>>; // parameter index, normalised value

template <class T>
std::unique_ptr<Machine> makeMachine()
{
    return std::make_unique<T>();
}

// A prepared instance of the catalogue machine with the given id, with the settings applied.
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
    return renderMachine (m, n);
}

// Renders block by block until the machine goes inactive (or maxSamples);
// returns the samples rendered, trailing silence of the last block included.
inline std::vector<float> renderToEnd (Machine& m, int maxSamples, int block = kBlock)
{
    std::vector<float> out;
    std::vector<float> buffer ((size_t) block);
    while (m.isActive() && static_cast<int> (out.size()) < maxSamples)
    {
        std::fill (buffer.begin(), buffer.end(), 0.0f);
        m.process (buffer.data(), block);
        out.insert (out.end(), buffer.begin(), buffer.end());
    }
    return out;
}

struct Note
{
    std::vector<float> samples; // one per sample rendered while the machine was active
    bool ended = false;
};

// Triggers m and renders it sample by sample, so the end falls on an exact count,
// until it goes inactive or maxSamples have been rendered.
inline Note playNote (Machine& m, float velocity, long maxSamples)
{
    Note note;
    m.trigger (velocity);
    while (m.isActive() && (long) note.samples.size() < maxSamples)
    {
        float y = 0.0f;
        m.process (&y, 1);
        note.samples.push_back (y);
    }
    note.ended = ! m.isActive();
    return note;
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
} // namespace tarvo::test
