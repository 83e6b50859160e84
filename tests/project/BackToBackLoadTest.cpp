// Two host loads with no block between them, on the calling thread or on the
// host's own: the blocks after them play the second state's current pattern
// from its first step, whether a tick comes or not, at every block size; the
// state saved right after holds it, and a second instance loading that plays it too.
#include "tests/project/BounceRender.h"
#include "tests/project/LoadBlocks.h"

#include <gtest/gtest.h>

#include <atomic>
#include <thread>

using namespace tarvo;
using namespace tarvo::test;

namespace
{
constexpr int kSteps = 16;
constexpr int kRender = 9 * 4096; // into the sixteenth step (2400 samples each at 300 BPM) at every block size

// A state whose current pattern hits track `current` on every step (and every
// other pattern its own track), saved while the instrument plays or stopped
// (a new instance's "Seq On" off).
juce::MemoryBlock stateWithCurrent (int current, bool running = true)
{
    ProcessorRig maker;
    auto& bank = maker.p.getPatterns();
    for (const int p : { 2, 4 })
        for (int s = 0; s < kSteps; ++s)
            bank.pattern (p).tracks[p].steps[s].trig = 1;
    bank.select (current);
    maker.set (ParamIds::seqBpm, 300.0f);
    maker.set (ParamIds::seqOn, running ? 1.0f : 0.0f);
    juce::MemoryBlock state;
    maker.p.getStateInformation (state);
    return state;
}

void load (TarvoAudioProcessor& p, const juce::MemoryBlock& state) { p.setStateInformation (state.getData(), (int) state.getSize()); }

void loadOn (bool ownThread, TarvoAudioProcessor& p, const juce::MemoryBlock& state)
{
    if (ownThread)
        std::thread ([&] { load (p, state); }).join();
    else
        load (p, state);
}

// The "Seq On" a saved state holds, -1 when it holds none.
float savedRunState (TarvoAudioProcessor& p)
{
    juce::MemoryBlock saved;
    p.getStateInformation (saved);
    const auto xml = StateDocument::unpack (saved.getData(), (int) saved.getSize());
    for (const auto* param : xml->getChildWithTagNameIterator ("PARAM"))
        if (param->getStringAttribute ("id") == ParamIds::seqOn)
            return (float) param->getDoubleAttribute ("value");
    return -1.0f;
}

// What PLAY shows, what plays and what a save holds agree: all on.
void expectPlaying (ProcessorRig& rig)
{
    EXPECT_TRUE (rig.p.getSequencer().sounding.load()) << "PLAY is lit";
    EXPECT_EQ (rig.get (ParamIds::seqOn), 1.0f);
    EXPECT_EQ (savedRunState (rig.p), 1.0f) << "a save right after holds Seq On on";
}

// Renders 16 steps; the hits of tracks 3 and 5.
std::pair<int, int> render (ProcessorRig& rig, int tickEvery, int block)
{
    renderBounce (rig, nullptr, kRender, tickEvery, block);
    return { rig.p.getKit().voice (2).getTriggerCount(), rig.p.getKit().voice (4).getTriggerCount() };
}

// A rig with PLAY pressed, on the own transport or along `host` when given.
std::unique_ptr<ProcessorRig> playingRig (int block, HostTransport* host)
{
    auto rig = std::make_unique<ProcessorRig> (false, block);
    rig->p.setPlayHead (host);
    rig->p.getTransport().local (true);
    return rig;
}

// When PLAY is pressed on the message thread: before the loads, between them, or after them.
enum class Play { before, between, after };
} // namespace

// The states saved while playing, or while stopped (PLAY then plays all the same).
TEST (BackToBackLoads, TheSecondStatePlaysFromTheFirstStep)
{
    for (const bool savedRunning : { true, false })
    {
        const auto first = stateWithCurrent (2, savedRunning);
        const auto second = stateWithCurrent (4, savedRunning);
        for (const bool ownThread : { false, true })
            for (const auto play : { Play::before, Play::between, Play::after })
                for (const int block : kBounceBlocks)
                    for (const auto& rate : kBounceRates)
                    {
                        SCOPED_TRACE (testing::Message() << (savedRunning ? "saved playing" : "saved stopped") << ", "
                                                         << (ownThread ? "host's thread" : "calling thread") << ", PLAY "
                                                         << (int) play << ", " << rate.name << ", blocks of " << block);
                        auto rig = std::make_unique<ProcessorRig> (false, block);
                        const auto press = [&] (Play when) {
                            if (when == play)
                                rig->p.getTransport().local (true);
                        };
                        press (Play::before);
                        loadOn (ownThread, rig->p, first);
                        press (Play::between);
                        loadOn (ownThread, rig->p, second);
                        press (Play::after);
                        EXPECT_EQ (render (*rig, rate.everySamples, block), std::make_pair (0, kSteps)) << "hits of A03, of A05";
                        expectPlaying (*rig);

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
}

// PLAY, the instrument plays on its own transport or along the host's, then a
// host load of a state saved while stopped: the hits go on, PLAY stays lit and
// a save holds "Seq On" on.
TEST (BackToBackLoads, AStateSavedWhileStoppedLoadedWhilePlayingKeepsItPlaying)
{
    const auto stopped = stateWithCurrent (4, false);
    for (const bool hostTransport : { false, true })
        for (const bool ownThread : { false, true })
            for (const int block : { 37, 64, 512, 4096 })
                for (const auto& rate : kBounceRates)
                {
                    SCOPED_TRACE (testing::Message() << (hostTransport ? "host's transport" : "own transport") << ", "
                                                     << (ownThread ? "host's thread" : "calling thread") << ", " << rate.name
                                                     << ", blocks of " << block);
                    HostTransport host (300.0);
                    auto rig = playingRig (block, hostTransport ? &host : nullptr);
                    const juce::int64 played = (4 * 4096 + block - 1) / block * block; // whole blocks
                    renderBounce (*rig, hostTransport ? &host : nullptr, played, rate.everySamples, block);
                    expectPlaying (*rig);
                    loadOn (ownThread, rig->p, stopped);
                    EXPECT_EQ (rig->get (ParamIds::seqOn), 1.0f) << "the load keeps the instrument playing";
                    const int before = rig->p.getKit().voice (4).getTriggerCount();
                    renderBounce (*rig, nullptr, kRender, rate.everySamples, block,
                                  [&] (juce::int64 done) { host.samples = played + done; });
                    EXPECT_GE (rig->p.getKit().voice (4).getTriggerCount() - before, kSteps - 1) << "the hits of A05 go on";
                    expectPlaying (*rig);
                    rig->p.setPlayHead (nullptr);
                }
}

// Thirty loads of a state saved while stopped on the host's thread, PLAY
// pressed on the message thread while they run: it plays.
TEST (BackToBackLoads, PlayPressedDuringBackToBackLoadsPlays)
{
    const auto stopped = stateWithCurrent (4, false);
    for (const int block : kBounceBlocks)
    {
        SCOPED_TRACE (testing::Message() << "blocks of " << block);
        auto rig = std::make_unique<ProcessorRig> (false, block);
        std::atomic<int> loads { 0 };
        std::atomic<bool> pressed { false };
        std::thread host ([&] {
            for (int k = 0; k < 30; ++k, ++loads)
            {
                while (k == 15 && ! pressed.load())
                    std::this_thread::yield(); // at least half the loads come after PLAY
                load (rig->p, stopped);
            }
        });
        while (loads.load() < 10)
            std::this_thread::yield();
        rig->p.getTransport().local (true); // while loads run
        pressed.store (true);
        host.join();
        EXPECT_EQ (render (*rig, 0, block), std::make_pair (0, kSteps)) << "hits of A03, of A05";
        expectPlaying (*rig);
    }
}

// PLAY, the instrument plays on its own transport at 120 BPM or along the
// host's at 300, then a state saved while stopped (at 300 BPM, its current pattern
// elsewhere) comes by each road, with a block played at each moment the load
// writes a parameter or places a pattern: every block finds "Seq On" on and
// plays, the play position goes on from where it was, and the new pattern's
// hits follow.
TEST (BackToBackLoads, EveryBlockInsideALoadWhilePlayingFindsSeqOnAndGoesOn)
{
    const auto stopped = stateWithCurrent (4, false);
    const auto preset = presetOf (stopped, "Stopped");
    for (const auto& road : kLoadRoads)
        for (const bool hostTransport : { false, true })
            for (const int block : kBounceBlocks)
            {
                SCOPED_TRACE (testing::Message() << road.name << ", " << (hostTransport ? "host's transport" : "own transport")
                                                 << ", blocks of " << block);
                HostTransport host (300.0);
                auto rig = playingRig (block, hostTransport ? &host : nullptr);
                PlayingBlocks play (*rig, hostTransport ? &host : nullptr, block);
                for (int b = 0; b < 4; ++b)
                    play.block();
                {
                    BlocksInsideLoads inside (rig->p, [&] { play.block(); });
                    inside.during (road.ownThread, [&] { road.load (rig->p, stopped, preset); });
                    EXPECT_GE (inside.blocks(), 2) << "the tempo and the patterns were written";
                }
                const int before = rig->p.getKit().voice (4).getTriggerCount();
                for (const auto until = play.played + 8 * 4096; play.played < until;)
                    play.block();
                EXPECT_EQ (play.stopped, 0) << "blocks that found the instrument stopped, of " << play.blocks;
                EXPECT_EQ (play.wentBack, 0) << "blocks whose position went back";
                EXPECT_GE (rig->p.getKit().voice (4).getTriggerCount() - before, 10) << "the hits of A05";
                expectPlaying (*rig);
                rig->p.setPlayHead (nullptr);
            }
}

// A real audio thread plays blocks of 512 on the own transport while the host's
// thread loads a state saved while stopped 200 times: no block finds the
// instrument stopped and none goes back to the first step.
TEST (BackToBackLoads, TwoHundredLoadsBesideARealAudioThreadNeverStopIt)
{
    const auto stopped = stateWithCurrent (4, false);
    ProcessorRig rig;
    rig.p.getTransport().local (true);
    PlayingBlocks play (rig, nullptr, ProcessorRig::kBlock);
    play.block();
    std::atomic<bool> loading { true };
    std::thread audio ([&] {
        while (loading.load())
            play.block();
    });
    for (int k = 0; k < 200; ++k)
        load (rig.p, stopped);
    loading.store (false);
    audio.join();
    EXPECT_GT (play.blocks, 200);
    EXPECT_EQ (play.stopped, 0) << "blocks that found the instrument stopped, of " << play.blocks;
    EXPECT_EQ (play.wentBack, 0) << "jumps back to the first step";
    expectPlaying (rig);
}
