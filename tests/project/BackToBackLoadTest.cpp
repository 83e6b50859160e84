// Two host loads with no block between them, on the calling thread or on the
// host's own: the blocks after them play the second state's current pattern
// from its first step, whether a tick comes or not, at every block size; the
// state saved right after holds it, and a second instance loading that plays it too.
#include "tests/project/BounceRender.h"

#include <gtest/gtest.h>

#include <thread>

using namespace tarvo;
using namespace tarvo::test;

namespace
{
constexpr int kSteps = 16;
constexpr int kRender = 9 * 4096; // into the sixteenth step (2400 samples each at 300 BPM) at every block size

// A state whose current pattern hits track `current` on every step (and every
// other pattern its own track), with the transport on.
juce::MemoryBlock stateWithCurrent (int current)
{
    ProcessorRig maker;
    auto& bank = maker.p.getPatterns();
    for (const int p : { 2, 4 })
        for (int s = 0; s < kSteps; ++s)
            bank.pattern (p).tracks[p].steps[s].trig = 1;
    bank.select (current);
    maker.set (ParamIds::seqBpm, 300.0f);
    maker.set (ParamIds::seqOn, 1.0f);
    juce::MemoryBlock state;
    maker.p.getStateInformation (state);
    return state;
}

void load (TarvoAudioProcessor& p, const juce::MemoryBlock& state) { p.setStateInformation (state.getData(), (int) state.getSize()); }

// Renders 16 steps; the hits of tracks 3 and 5.
std::pair<int, int> render (ProcessorRig& rig, int tickEvery, int block)
{
    renderBounce (rig, nullptr, kRender, tickEvery, block);
    return { rig.p.getKit().voice (2).getTriggerCount(), rig.p.getKit().voice (4).getTriggerCount() };
}

// When PLAY is pressed on the message thread: before the loads, between them, or after them.
enum class Play { before, between, after };
} // namespace

TEST (BackToBackLoads, TheSecondStatePlaysFromTheFirstStep)
{
    const auto first = stateWithCurrent (2);
    const auto second = stateWithCurrent (4);
    for (const bool ownThread : { false, true })
        for (const auto play : { Play::before, Play::between, Play::after })
            for (const int block : kBounceBlocks)
                for (const auto& rate : kBounceRates)
                {
                    SCOPED_TRACE (testing::Message() << (ownThread ? "host's thread" : "calling thread") << ", PLAY " << (int) play
                                                     << ", " << rate.name << ", blocks of " << block);
                    auto rig = std::make_unique<ProcessorRig> (false, block);
                    const auto press = [&] (Play when) {
                        if (when == play)
                            rig->p.getTransport().local (true);
                    };
                    const auto loadOn = [ownThread] (TarvoAudioProcessor& p, const juce::MemoryBlock& state) {
                        if (ownThread)
                            std::thread ([&] { load (p, state); }).join();
                        else
                            load (p, state);
                    };
                    press (Play::before);
                    loadOn (rig->p, first);
                    press (Play::between);
                    loadOn (rig->p, second);
                    press (Play::after);
                    EXPECT_EQ (render (*rig, rate.everySamples, block), std::make_pair (0, kSteps)) << "hits of A03, of A05";

                    // Saved right after, and loaded by a second instance over the first state.
                    juce::MemoryBlock saved;
                    rig->p.getStateInformation (saved);
                    auto other = std::make_unique<ProcessorRig> (false, block);
                    load (other->p, first);
                    load (other->p, saved);
                    other->p.getTransport().local (true);
                    EXPECT_EQ (render (*other, rate.everySamples, block), std::make_pair (0, kSteps)) << "a second instance";
                }
}
