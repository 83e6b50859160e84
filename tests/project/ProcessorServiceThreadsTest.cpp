// Preparation on the audio device's thread and state loads on a host thread,
// both while the 25 ms tick and the worker run their swap passes: a pass never
// builds a pair while the rate changes, and no pair lands prepared at a stale rate.
#include "project/ProcessorHarness.h"

#include <gtest/gtest.h>

#include <atomic>
#include <thread>

using namespace tarvo;
using namespace tarvo::test;

namespace
{
constexpr double kRates[] = { 44100.0, 48000.0, 96000.0, 192000.0 };
constexpr int kBlocks[] = { 512, 64, 4096 };
constexpr int kCycles = 24;

// A silent machine that remembers the rate it was prepared at.
class RateMachine : public Machine
{
public:
    void prepare (double sampleRate, int) override { rate = sampleRate; }
    void reset() override {}
    void trigger (float) override {}
    void process (float*, int) override {}
    bool isActive() const override { return false; }
    ParamLayout params() const override { return ParamLayout(); }
    void setParam (int, float) override {}

    double rate = 0.0;
};

// The state with track t on machine (t + shift) % 12.
juce::MemoryBlock stateWithMachines (ProcessorRig& rig, int shift)
{
    for (int t = 0; t < 16; ++t)
        rig.p.getMachines().select (t, (t + shift) % 12);
    juce::MemoryBlock state;
    rig.p.getStateInformation (state);
    return state;
}

struct Counts
{
    std::atomic<int> pairsBuilt { 0 };
    std::atomic<int> builtWhileRateChanged { 0 };
    std::atomic<int> staleLanded { 0 };
};

// The audio device's thread of a standalone host: prepares at a new rate, then plays a few blocks.
void deviceThread (ProcessorRig& rig, Counts& counts)
{
    for (int i = 0; i < kCycles; ++i)
    {
        const int block = kBlocks[i % 3];
        rig.p.prepareToPlay (kRates[i % 4], block);
        for (int b = 0; b < 3; ++b)
        {
            rig.block (block);
            for (int t = 0; t < 16; ++t)
            {
                const auto& voice = rig.p.getKit().voice (t);
                if (auto* m = dynamic_cast<RateMachine*> (voice.activeMachine()); m != nullptr && m->rate != voice.getHostRate() * 4.0)
                    ++counts.staleLanded;
            }
        }
    }
}
} // namespace

TEST (ProcessorServiceThreads, PreparationAndStateLoadsOnOtherThreadsNeverMeetASwapPass)
{
    for (const bool worker : { false, true })
    {
        SCOPED_TRACE (worker ? "worker running" : "tick only");
        ProcessorRig rig (worker);
        const juce::MemoryBlock states[] = { stateWithMachines (rig, 1), stateWithMachines (rig, 6) };

        Counts counts;
        auto& kit = rig.p.getKit();
        const auto giveSamples = kit.pairCreated;
        {
            const MachineWorker::Pause pause (rig.p.getWorker());
            // Runs on the pass's thread, before the pair is prepared.
            kit.pairCreated = [&] (int track, MachinePair& pair) {
                giveSamples (track, pair);
                ++counts.pairsBuilt;
                if (kit.getSampleRate() != kit.voice (track).getHostRate())
                    ++counts.builtWhileRateChanged;
                for (auto& m : pair.machines)
                    m = std::make_unique<RateMachine>();
            };
        }

        std::atomic<int> running { 2 };
        std::thread device ([&] {
            deviceThread (rig, counts);
            --running;
        });
        std::thread host ([&] {
            for (int i = 0; i < kCycles; ++i)
                rig.p.setStateInformation (states[i % 2].getData(), (int) states[i % 2].getSize());
            --running;
        });
        for (int i = 0; running.load() > 0; ++i)
        {
            rig.p.getMachines().select (i % 16, 12 + i % 20);
            rig.p.tick();
        }
        device.join();
        host.join();

        EXPECT_GT (counts.pairsBuilt.load(), 0);
        EXPECT_EQ (counts.builtWhileRateChanged.load(), 0);
        EXPECT_EQ (counts.staleLanded.load(), 0);
        const MachineWorker::Pause pause (rig.p.getWorker());
        kit.pairCreated = giveSamples;
    }
}
