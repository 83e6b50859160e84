#pragma once

#include "machines/Machine.h"
#include "machines/ParamLaw.h"
#include "tests/machines/MachineSignal.h"

#include <algorithm>
#include <vector>

// Renders one note of a machine, for the machine tests.
namespace tarvo::test
{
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
} // namespace tarvo::test
