// Host loads that no block heard before the next one: the blocks after the last
// load play the machines it holds from its first hit, as a fresh instance given
// that state alone does, offline and live, whether a pass built the machines of
// an earlier load meanwhile and whether a block played between the loads.
#include "project/ProcessorHarness.h"
#include "machines/MachineRegistry.h"

#include <gtest/gtest.h>

#include <initializer_list>
#include <utility>
#include <vector>

using namespace tarvo;
using namespace tarvo::test;

namespace
{
constexpr int kRender = 48 * ProcessorRig::kBlock; // past the hit on step 8 at 300 BPM (2400 samples a step)
constexpr const char* kKit[] = { "an_kick", "dx_snare", "an_kick", "mo_drum", "fm_hat",   "pm_conga", "co_snare", "mt_open",
                                 "hy_wood", "wg_tube",  "gr_tamb", "va_clap", "sy_chip", "in_tine",  "fr_bowl",  "va_bell" };

using Machines = std::vector<std::pair<int, const char*>>; // track, machine id

struct LoadPair
{
    const char* name;
    Machines first;  // no hits
    Machines second; // hits on steps 0 and 8
};

Machines wholeKit()
{
    Machines kit;
    for (int t = 0; t < 16; ++t)
        kit.emplace_back (t, kKit[t]);
    return kit;
}

const LoadPair kLoadPairs[] = {
    { "PM-CL then UT-NS", { { 2, "pm_clave" } }, { { 2, "ut_noise" } } },
    { "FM-SD then AN-BD", { { 2, "fm_snare" } }, { { 2, "an_kick" } } },
    { "UT-NS then PM-CL", { { 2, "ut_noise" } }, { { 2, "pm_clave" } } },
    // The kit puts back on tracks 1 and 3 the machine the first state changed.
    { "two machines then a 16-machine kit", { { 0, "fm_kick" }, { 2, "pm_clave" } }, wholeKit() },
};

juce::MemoryBlock stateWith (const Machines& machines, bool hits)
{
    ProcessorRig maker;
    for (const auto& [track, id] : machines)
    {
        maker.p.getMachines().select (track, MachineRegistry::indexOfId (id));
        for (const int s : { 0, 8 })
            maker.p.getPatterns().pattern (0).tracks[track].steps[s].trig = hits ? 1 : 0;
    }
    maker.p.getPatterns().push();
    maker.set (ParamIds::seqBpm, 300.0f);
    maker.tick();
    juce::MemoryBlock state;
    maker.p.getStateInformation (state);
    return state;
}

void load (ProcessorRig& rig, const juce::MemoryBlock& state) { rig.p.setStateInformation (state.getData(), (int) state.getSize()); }

// How the instrument meets the loads: offline or live, with the worker, or
// with the 25 ms tick making a pass between the loads, or with no pass at all
// before the first block.
struct Road
{
    const char* name;
    bool offline;
    bool worker;
    bool tickBetween;
};

constexpr Road kRoads[] = {
    { "offline, worker running", true, true, false },
    { "offline, a tick between the loads", true, false, true },
    { "live, a tick between the loads", false, false, true },
    { "live, no pass before the first block", false, false, false },
};

std::vector<float> renderFromStart (ProcessorRig& rig)
{
    rig.set (ParamIds::seqOn, 1.0f);
    rig.p.getSequencer().runRequest.store (true);
    std::vector<float> out;
    for (int done = 0; done < kRender; done += ProcessorRig::kBlock)
    {
        const auto block = rig.block();
        for (int c = 0; c < 2; ++c)
            out.insert (out.end(), block.getReadPointer (c), block.getReadPointer (c) + ProcessorRig::kBlock);
    }
    return out;
}

// The first sample where two renders differ, -1 where none does.
long firstDifference (const std::vector<float>& a, const std::vector<float>& b)
{
    const auto [ia, ib] = std::mismatch (a.begin(), a.end(), b.begin(), b.end());
    return ia == a.end() && ib == b.end() ? -1 : (long) (ia - a.begin());
}
} // namespace

TEST (BackToBackMachines, TheLastLoadsMachinesPlayFromTheFirstHit)
{
    for (const auto& pair : kLoadPairs)
    {
        const auto first = stateWith (pair.first, false);
        const auto second = stateWith (pair.second, true);
        for (const bool blockBetween : { false, true })
        {
            // A fresh instance given the last state alone (after the same silent block).
            ProcessorRig alone (false);
            alone.p.setNonRealtime (true);
            if (blockBetween)
                alone.block();
            load (alone, second);
            const auto expected = renderFromStart (alone);
            ASSERT_GT (*std::max_element (expected.begin(), expected.end()), 0.01f) << pair.name << ": the hits sound";

            for (const auto& road : kRoads)
            {
                SCOPED_TRACE (testing::Message() << pair.name << ", " << road.name << (blockBetween ? ", a block between" : ""));
                ProcessorRig rig (road.worker);
                rig.p.setNonRealtime (road.offline);
                load (rig, first);
                if (road.tickBetween)
                    rig.tick();
                if (blockBetween)
                    rig.block();
                load (rig, second);
                EXPECT_EQ (firstDifference (renderFromStart (rig), expected), -1) << "first sample (left, then right) that differs";
            }
        }
    }
}
