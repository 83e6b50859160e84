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

// While entry A02 of A01 -> A02 -> A03 plays, a choice is handed over with no
// block between: the row the sequencer reported for the old walk counts for
// nothing until it has taken the choice, so the pattern chosen is current at
// once and plays from the next block; a longer chain walks on from the entry playing.
TEST (ChainPlayback, AChainRowCountsOnlyOnceTheNewestHandOverIsTaken)
{
    struct Case
    {
        const char* name;
        void (*choose) (PatternBank&);
        int current;               // right after the choice and after the next block
        std::vector<int> heard;    // from the next block on
    };
    const Case kCases[] = {
        { "a load making A04 current", [] (PatternBank& b) { b.restoreCurrent (3); b.push(); }, 3, { 3 } },
        { "a new chain A04 -> A01", [] (PatternBank& b) { b.select (3); b.chainAdd (0); }, 3, { 3, 0, 3 } },
        { "A04 added to the chain", [] (PatternBank& b) { b.chainAdd (3); }, 1, { 1, 2, 3, 0 } },
    };
    for (const auto& c : kCases)
    {
        SCOPED_TRACE (c.name);
        const auto rig = std::make_unique<ChainRig>();
        rig->bank.restoreMode (PatternBank::JUMP);
        rig->bank.chainAdd (1);
        rig->bank.chainAdd (2);
        rig->heard (kLoop + kLoop / 2, 0);
        rig->bank.serviceChain (false);
        ASSERT_EQ (rig->bank.currentIndex(), 1);
        ASSERT_EQ (rig->sequencer.chainRowOfLatest(), 1);

        c.choose (rig->bank);
        EXPECT_EQ (rig->sequencer.chainRowOfLatest(), -1) << "the old walk's row counts for nothing";
        EXPECT_EQ (rig->bank.currentIndex(), c.current) << "current at once";
        rig->heard (rig->rendered + kBlock, 0);
        rig->bank.serviceChain (false);
        EXPECT_EQ (rig->bank.currentIndex(), c.current);
        EXPECT_EQ (rig->sequencer.playingIndex.load(), c.current) << "it plays from the next block";
        EXPECT_EQ (rig->heard (rig->rendered + ((int) c.heard.size() - 1) * kLoop + kLoop / 4, 0), c.heard);
    }
}
