// Pattern hand-over and selection: JUMP and SEQ changes, the pending pattern,
// deferred publication and the pattern chain, through the whole processor.
#include "project/ProcessorHarness.h"

#include <gtest/gtest.h>

#include <vector>

using namespace tarvo;
using namespace tarvo::test;

namespace
{
// Sixteen steps of 6000 samples. This is no multiple of the block: 96000 / 512 = 187.5, so the
// first pass ends in the middle of a block, the one from 95744 to 96256.
constexpr int kLoop = 96000; // a 16-step pattern at 120 BPM and 48 kHz
constexpr int kBlock = ProcessorRig::kBlock;

// A running processor in the given pattern mode, playing A01, ticked after every block.
struct HandOverRig : ProcessorRig
{
    int rendered = 0;

    // The closing step lets the sequencer take the pushed pattern, so a test starts with one block
    // rendered and one tick done, at sample 512. With `running` false, SEQ ON is still on; only
    // the run request is withheld.
    explicit HandOverRig (tarvo::PatternBank::Mode mode, bool running = true)
    {
        p.getPatterns().setMode (mode);
        p.getPatterns().push();
        set (ParamIds::seqOn, 1.0f);
        p.getSequencer().runRequest.store (running);
        step();
    }

    // One block and one tick.
    void step()
    {
        block();
        rendered += kBlock;
        p.tick();
    }

    // Stops at the first block end at or past the sample: runTo (48000) ends at 48128.
    void runTo (int sample)
    {
        while (rendered < sample)
            step();
    }

    int playing() const { return p.getSequencer().playingIndex.load(); }

    // Runs to the sample, noting each pattern that starts and the block-end sample where it is first heard.
    std::vector<std::pair<int, int>> starts (int sample)
    {
        // The pattern already playing is the first entry, so a run with one change gives two.
        std::vector<std::pair<int, int>> out { { playing(), rendered } };
        while (rendered < sample)
        {
            step();
            if (playing() != out.back().first)
                out.emplace_back (playing(), rendered);
        }
        return out;
    }
};
} // namespace

TEST (PatternSelection, SeqModeReselectingThePlayingPatternCancelsTheQueuedOne)
{
    HandOverRig rig (tarvo::PatternBank::SEQ);
    rig.runTo (kLoop / 2);
    rig.p.getPatterns().select (1);
    EXPECT_EQ (rig.p.getPatterns().pendingIndex(), 1);
    EXPECT_TRUE (rig.p.getSequencer().queuedPending());
    EXPECT_EQ (rig.p.getPatterns().currentIndex(), 0) << "edits still go to the playing pattern";

    rig.p.getPatterns().select (0);
    EXPECT_EQ (rig.p.getPatterns().pendingIndex(), -1);
    EXPECT_FALSE (rig.p.getSequencer().queuedPending());
    // Passes the boundaries at 96000 and 192000; the last block is the one from 192000 to 192512.
    // A queued pattern that survived the cancel would be playing by then.
    rig.runTo (kLoop * 2 + kBlock);
    EXPECT_EQ (rig.playing(), 0);
    EXPECT_EQ (rig.p.getPatterns().currentIndex(), 0);
}

TEST (PatternSelection, SeqModeChangeWaitsForTheBoundaryThenTheFoldMakesItCurrent)
{
    HandOverRig rig (tarvo::PatternBank::SEQ);
    rig.runTo (kLoop / 4);
    rig.p.getPatterns().select (1);
    // Renders to 98304, four blocks past the one that holds the boundary, so several ticks have
    // followed the change before currentIndex() is read.
    const auto starts = rig.starts (kLoop + 4 * kBlock);
    ASSERT_EQ (starts.size(), 2u);
    EXPECT_EQ (starts[1].first, 1);
    EXPECT_GT (starts[1].second, kLoop);
    EXPECT_LE (starts[1].second, kLoop + kBlock) << "heard from the block holding the boundary";
    EXPECT_EQ (rig.p.getPatterns().currentIndex(), 1);
    EXPECT_EQ (rig.p.getPatterns().pendingIndex(), -1);

    rig.p.getPatterns().select (0); // after the boundary: queues A01
    EXPECT_EQ (rig.p.getPatterns().pendingIndex(), 0);
    EXPECT_TRUE (rig.p.getSequencer().queuedPending());
    EXPECT_EQ (rig.p.getPatterns().patternOfHit (-2), 0);
}

TEST (PatternSelection, JumpModeOrStoppedSequencerChangesAtOnceInPhase)
{
    struct Case
    {
        tarvo::PatternBank::Mode mode;
        bool running;
    };
    const Case kCases[] = { { tarvo::PatternBank::JUMP, true }, { tarvo::PatternBank::SEQ, false } };
    for (const auto& c : kCases)
    {
        HandOverRig rig (c.mode, c.running);
        rig.runTo (kLoop / 2);
        const double before = rig.p.getSequencer().position.load();
        rig.p.getPatterns().select (5);
        // The bank's index changes within select() itself; the sequencer's playing index follows
        // in the next block.
        EXPECT_EQ (rig.p.getPatterns().currentIndex(), 5);
        EXPECT_EQ (rig.p.getPatterns().pendingIndex(), -1);
        EXPECT_FALSE (rig.p.getPatterns().jumpPending()) << "the change went out with the immediate flag";
        rig.step();
        EXPECT_EQ (rig.playing(), 5) << c.mode;
        if (c.running)
        {
            // The position counts steps, and one block is 512 / 6000 = 0.085 of a step. A switch
            // that restarted the pattern would leave the position near 0 instead of near 8.1.
            EXPECT_NEAR (rig.p.getSequencer().position.load(), before + kBlock / 6000.0, 1e-9);
        }
    }
}

TEST (PatternSelection, SwitchingToJumpPlaysThePendingPatternAtOnce)
{
    HandOverRig rig (tarvo::PatternBank::SEQ);
    rig.runTo (kLoop / 4);
    rig.p.getPatterns().select (2);
    ASSERT_EQ (rig.p.getPatterns().pendingIndex(), 2);
    // The bank changes within this call, with no block or tick before the checks; the sequencer
    // follows in the next block.
    rig.p.getPatterns().setMode (tarvo::PatternBank::JUMP);
    EXPECT_EQ (rig.p.getPatterns().mode(), tarvo::PatternBank::JUMP);
    EXPECT_EQ (rig.p.getPatterns().currentIndex(), 2);
    EXPECT_EQ (rig.p.getPatterns().pendingIndex(), -1);
    EXPECT_FALSE (rig.p.getSequencer().queuedPending());
    rig.step();
    EXPECT_EQ (rig.playing(), 2);
}

TEST (PatternSelection, QueuingTheCurrentPatternCancelsTheQueueAndRepublishes)
{
    HandOverRig rig (tarvo::PatternBank::SEQ);
    rig.p.getPatterns().select (3);
    ASSERT_TRUE (rig.p.getSequencer().queuedPending());
    // This edit is not pushed. The queuePending() call below has to publish it, or the playing
    // copy would lack the trig.
    rig.p.getPatterns().pattern (0).tracks[4].steps[2].trig = 1;
    rig.p.getPatterns().queuePending (0);
    EXPECT_EQ (rig.p.getPatterns().pendingIndex(), -1);
    EXPECT_FALSE (rig.p.getSequencer().queuedPending());
    EXPECT_TRUE (rig.p.getSequencer().installPending());
    rig.step();
    EXPECT_EQ (rig.p.getSequencer().playingPattern().tracks[4].steps[2].trig, 1);
}

TEST (PatternSelection, EditsReachTheQueuedCopyAndANewerEditReplacesTheWaitingOne)
{
    HandOverRig rig (tarvo::PatternBank::SEQ);
    rig.p.getPatterns().select (1);
    rig.p.getPatterns().pattern (1).tracks[0].steps[0].trig = 1; // an edit of the queued pattern
    // push() takes no index: edits of the queued pattern 1 and of the playing pattern 0 both go
    // out through it, and neither may displace the other.
    rig.p.getPatterns().push();
    rig.p.getPatterns().pattern (0).tracks[0].steps[1].trig = 1; // two edits of the playing one, no block between
    rig.p.getPatterns().push();
    rig.p.getPatterns().pattern (0).tracks[0].steps[2].trig = 1;
    rig.p.getPatterns().push();
    EXPECT_FALSE (rig.p.getPatterns().publishDeferred()) << "the second edit replaced the first in the install slot";

    rig.step(); // takes the second edit, no tick needed
    EXPECT_EQ (rig.p.getSequencer().playingPattern().tracks[0].steps[1].trig, 1);
    EXPECT_EQ (rig.p.getSequencer().playingPattern().tracks[0].steps[2].trig, 1);
    // Runs past the boundary at 96000, so the last check reads pattern 1, whose step 0 was set
    // while it was queued.
    const auto starts = rig.starts (kLoop + kBlock);
    ASSERT_EQ (starts.size(), 2u);
    EXPECT_EQ (rig.p.getSequencer().playingPattern().tracks[0].steps[0].trig, 1);
}

TEST (PatternSelection, SongPlaybackMakesSelectionAnEditOnly)
{
    // JUMP is the mode in which a selection would otherwise play at once, so a playing index still
    // at 0 after a block shows that the song holds it back.
    HandOverRig rig (tarvo::PatternBank::JUMP);
    rig.p.getSong().setSongMode (true);
    rig.p.getSong().setPlayingForTest (true);
    rig.p.getPatterns().select (9);
    EXPECT_EQ (rig.p.getPatterns().currentIndex(), 9);
    EXPECT_FALSE (rig.p.getSequencer().installPending());
    rig.step();
    EXPECT_EQ (rig.playing(), 0);
}

TEST (PatternChain, PlaysItsPatternsInOrderOnePassEachRepeatsCollapsing)
{
    struct Case
    {
        std::vector<int> chain;
        std::vector<int> heard;
    };
    const Case kCases[] = {
        { { 0, 2, 27 }, { 0, 2, 27, 0, 2 } },
        { { 0, 0, 1 }, { 0, 1, 0, 1, 0 } }, // A01 A01 A02: A01 for one pass, then A02, then A01
    };
    for (const auto& c : kCases)
    {
        HandOverRig rig (tarvo::PatternBank::SEQ);
        // The first entry is not added: A01 is already current and playing, and the chain starts
        // from it.
        for (size_t k = 1; k < c.chain.size(); ++k)
            rig.p.getPatterns().chainAdd (c.chain[k]);
        // Stops at 479744, just before the boundary at 480000, so five passes are heard and no
        // sixth begins.
        const auto starts = rig.starts (kLoop * 5 - kBlock);
        ASSERT_EQ (starts.size(), c.heard.size());
        for (size_t k = 0; k < starts.size(); ++k)
        {
            EXPECT_EQ (starts[k].first, c.heard[k]) << k;
            if (k > 0)
            {
                // The minus one puts a block that ends exactly on a boundary in the pass before
                // it: 192000 gives 1, 192512 gives 2. This also catches a repeat that did not
                // collapse: starts() notes only changes of index, but A01 played twice would move
                // A02 to pass 2.
                EXPECT_EQ ((starts[k].second - 1) / kLoop, (int) k) << "starts on pass boundary " << k;
            }
        }
    }
}
