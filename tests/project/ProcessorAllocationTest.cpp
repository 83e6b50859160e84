// The block path of the whole processor through what happens between blocks:
// pattern hand-overs, SEQ and JUMP changes, machine swaps with their service
// pass, notified automation, a take being recorded and the sends on. What
// happens between blocks runs uncounted; every block never touches the heap.
#include "project/ProcessorHarness.h"
#include "machines/MachineRegistry.h"
#include "support/AllocationCounter.h"

#include <gtest/gtest.h>

using namespace tarvo;
using namespace tarvo::test;

namespace
{
constexpr int kBlocks = 400;
constexpr int kRecorderTrack = 0;

seq::Pattern busyPattern (int every)
{
    seq::Pattern pattern;
    for (auto& track : pattern.tracks)
        for (int s = 0; s < 16; s += every)
        {
            track.steps[s].trig = 1;
            track.steps[s].ratchet = s % 8 == 0 ? 2 : 1;
        }
    return pattern;
}

// What the message thread does between two blocks, one kind per block in turn.
struct BetweenBlocks
{
    ProcessorRig& rig;
    std::vector<int> machines;
    int nextMachine = 0;

    void operator() (int block)
    {
        auto& p = rig.p;
        switch (block % 6)
        {
            case 0: p.getPatterns().pattern (0) = busyPattern (1 + block % 3); p.getPatterns().push(); break;
            case 1: p.getPatterns().setMode (block % 12 == 1 ? PatternBank::SEQ : PatternBank::JUMP); p.getPatterns().select (block % 4); break;
            case 2: swapMachine(); break;
            case 3: p.getLive().requestTrigger (kRecorderTrack, LiveRequests::Source::editor); break;
            default: break;
        }
        p.serviceMachineChanges();
    }

    void swapMachine()
    {
        const int track = 2 + nextMachine % 13;
        rig.p.getMachines().select (track, machines[(size_t) nextMachine % machines.size()]);
        ++nextMachine;
    }
};

// Automation of chain and machine knobs, notifying the host as an editor does.
void automate (ProcessorRig& rig, int block)
{
    const float x = (float) (block % 10) / 10.0f;
    const int track = block % 16;
    for (const auto& id : { ParamIds::cutoff (track), ParamIds::drive (track), ParamIds::pan (track),
                            ParamIds::machineParam (track, block % 8), ParamIds::delaySend (track) })
        rig.param (id).setValueNotifyingHost (x);
}
} // namespace

TEST (ProcessorAllocation, BlocksThroughPatternMachineAutomationAndTakeChangesNeverTouchTheHeap)
{
    ProcessorRig rig;
    rig.p.getMachines().select (kRecorderTrack, MachineRegistry::indexOfId ("rm_rec"));
    rig.p.tick();
    rig.set (ParamIds::machineParam (kRecorderTrack, 6), 1.0f / 32.0f);
    rig.p.getLive().fxOn.store (true);
    for (int t = 0; t < 16; ++t)
    {
        rig.set (ParamIds::delaySend (t), 40.0f);
        rig.set (ParamIds::reverbSend (t), 50.0f);
    }
    rig.play (busyPattern (1));

    BetweenBlocks between { rig, {} };
    for (int i = 0; i < MachineRegistry::count(); ++i)
        if (MachineRegistry::get (i).factory != nullptr && ! MachineRegistry::isService (i))
            between.machines.push_back (i);

    juce::AudioBuffer<float> buffer (std::max (rig.p.getTotalNumInputChannels(), rig.p.getTotalNumOutputChannels()), ProcessorRig::kBlock);
    juce::MidiBuffer midi;
    AllocationCounts counted;
    for (int b = 0; b < kBlocks; ++b)
    {
        between (b);
        buffer.clear();
        const bool count = b >= 6; // one round of every kind first: its first block may warm a path
        automate (rig, b);
        if (count)
            armAllocationCounter();
        rig.p.processBlock (buffer, midi);
        if (count)
        {
            const auto c = disarmAllocationCounter();
            counted.allocations += c.allocations;
            counted.frees += c.frees;
        }
        ASSERT_TRUE (std::isfinite (buffer.getMagnitude (0, ProcessorRig::kBlock))) << "block " << b;
    }

    EXPECT_EQ (counted.allocations, 0);
    EXPECT_EQ (counted.frees, 0);
    EXPECT_GT (between.nextMachine, 40) << "machines were swapped";
    EXPECT_GT (rig.p.getKit().voice (kRecorderTrack).getTriggerCount(), 10);
}
