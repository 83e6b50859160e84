// The chain walked by the sequencer: entries in turn, repeated neighbours as
// one pass, edits reaching the next pass, and the tick only reading back.
#include "editing/ChainPlayback.h"

#include <gtest/gtest.h>

#include <memory>

using namespace tarvo;

namespace
{
constexpr int kBlock = 512;
constexpr int kLoop = 96000; // 16 steps at 120 BPM

struct ChainRig
{
    seq::Sequencer sequencer;
    PatternBank bank { sequencer };
    ChainPlayback chain { sequencer, bank };
    int rendered = 0;

    ChainRig()
    {
        sequencer.prepare (48000.0, kBlock);
        bank.chainChanged = [this] { chain.handOver (bank.chain(), bank.chainAt()); };
        for (int p = 0; p < 4; ++p)
            bank.pattern (p).tracks[p].steps[0].trig = 1;
        bank.restoreMode (PatternBank::SEQ);
        bank.push();
        sequencer.runRequest.store (true);
    }

    // Renders to `until`, with the tick every `tickEvery` blocks (0: never);
    // the patterns heard, in order.
    std::vector<int> heard (int until, int tickEvery)
    {
        std::vector<int> out;
        for (int b = 0; rendered < until; ++b)
        {
            sequencer.process (seq::PlayHeadState {}, kBlock, true, 120.0, 50.0);
            rendered += kBlock;
            if (out.empty() || out.back() != sequencer.playingIndex.load())
                out.push_back (sequencer.playingIndex.load());
            if (tickEvery > 0 && b % tickEvery == 0)
                bank.serviceChain (false);
        }
        return out;
    }
};
} // namespace

TEST (ChainPlayback, EntriesPlayInTurnWithOrWithoutATick)
{
    struct Case
    {
        std::vector<int> chain;
        std::vector<int> heard;
    };
    const Case kCases[] = {
        { { 0, 1, 2 }, { 0, 1, 2, 0, 1 } },
        { { 0, 0, 1 }, { 0, 1, 0, 1, 0 } }, // A01 A01 A02: A01 for one pass
        { { 0, 1, 0 }, { 0, 1, 0, 1, 0 } }, // the last entry repeats the first: one pass
    };
    for (const auto& c : kCases)
        for (const int tickEvery : { 1, 0 })
        {
            SCOPED_TRACE (testing::Message() << "tick every " << tickEvery << " blocks");
            const auto rig = std::make_unique<ChainRig>(); // the bank is large: on the heap
            rig->bank.select (c.chain[0]);
            for (size_t k = 1; k < c.chain.size(); ++k)
                rig->bank.chainAdd (c.chain[k]);
            EXPECT_EQ (rig->heard (5 * kLoop - kBlock, tickEvery), c.heard);
        }
}

TEST (ChainPlayback, TheTickShowsTheEntryPlayingAndAnEditReachesTheNextPass)
{
    const auto holder = std::make_unique<ChainRig>();
    auto& rig = *holder;
    rig.bank.chainAdd (1);
    rig.heard (kLoop + 4 * kBlock, 0);
    EXPECT_EQ (rig.sequencer.playingIndex.load(), 1);
    rig.bank.serviceChain (false);
    EXPECT_EQ (rig.bank.currentIndex(), 1) << "the tick reads what plays";
    EXPECT_EQ (rig.bank.chainAt(), 1);

    // An edit of A01 while A02 plays: the next pass of A01 has it.
    rig.bank.pattern (0).tracks[7].steps[0].trig = 1;
    rig.bank.markEdited (0);
    rig.bank.push();
    int hitsOnTrack8 = 0;
    while (rig.rendered < 2 * kLoop + 4 * kBlock)
    {
        const int n = rig.sequencer.process (seq::PlayHeadState {}, kBlock, true, 120.0, 50.0);
        for (int i = 0; i < n; ++i)
            hitsOnTrack8 += rig.sequencer.eventData()[i].track == 7 ? 1 : 0;
        rig.rendered += kBlock;
    }
    EXPECT_EQ (rig.sequencer.playingIndex.load(), 0);
    EXPECT_EQ (hitsOnTrack8, 1);

    rig.bank.select (3); // by hand: the chain ends
    rig.heard (4 * kLoop, 1);
    EXPECT_EQ (rig.sequencer.playingIndex.load(), 3);
    EXPECT_EQ (rig.sequencer.chainRow.load(), -1);
}
