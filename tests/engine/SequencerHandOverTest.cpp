// Pattern copies reaching the audio thread: edits in place, jumps, queued
// switches at the boundary, start offsets, mutes and what the display reads.
#include "tests/engine/SequencerHarness.h"

#include <gtest/gtest.h>

using namespace tarvo::seq;
using namespace tarvo::seq::test;

namespace
{
// An empty row for hand-overs that are not about the row: no start offset, length or mutes of its
// own.
RowInfo inPlace() { return {}; }
} // namespace

TEST (SequencerHandOver, EditOfThePlayingPatternKeepsThePosition)
{
    Harness h;
    auto a = makePattern();
    on (*a, 0, 0);
    ASSERT_TRUE (h.start (*a, 4));
    h.runTo (33000, 1000); // step 5.5
    on (*a, 0, 8);
    ASSERT_TRUE (h.seq->installPattern (a.get(), 4, false, inPlace()));
    // One sample past the loop point, so that the hit at 96000 falls inside the rendered range.
    h.runTo (96000 + 1, 1000);
    EXPECT_EQ (samplesOf (h.hitsOf (0)), (std::vector<int64_t> { 0, 48000, 96000 }));
    EXPECT_EQ (h.seq->freeRetireSlots(), 6) << "the first copy and the replaced one wait for collection";
    h.seq->collectRetired();
    EXPECT_EQ (h.seq->freeRetireSlots(), 8);
}

TEST (SequencerHandOver, EditOfAnotherPatternIsDropped)
{
    Harness h;
    auto a = makePattern();
    on (*a, 0, 0);
    ASSERT_TRUE (h.start (*a, 4));
    h.runTo (6000, 1000);
    auto other = makePattern();
    on (*other, 1, 2);
    // Index 9 is not the playing 4 and the copy is not marked immediate, so it has nothing to
    // replace. Its hit on track 1 would otherwise sound at step 2, sample 12000.
    ASSERT_TRUE (h.seq->installPattern (other.get(), 9, false, inPlace()));
    h.runTo (96000, 1000);
    EXPECT_TRUE (h.hitsOf (1).empty());
    EXPECT_EQ (h.seq->playingIndex.load(), 4);
}

TEST (SequencerHandOver, JumpKeepsThePhaseOfTheLoop)
{
    Harness h;
    auto a = makePattern();
    on (*a, 0, 0);
    ASSERT_TRUE (h.start (*a, 0));
    h.runTo (21 * 6000 + 100, 1000); // pass 1, step 5
    auto b = makePattern();
    on (*b, 1, 8);
    ASSERT_TRUE (h.seq->installPattern (b.get(), 1, true, inPlace()));
    h.runTo (3 * 96000, 1000);
    // Step 8 comes at 24 steps (16 + 8) and again at 40 (32 + 8). Had the jump restarted the loop
    // near step 21, the first hit would have come about five steps later.
    EXPECT_EQ (samplesOf (h.hitsOf (1)), (std::vector<int64_t> { 24 * 6000, 40 * 6000 }));
    EXPECT_EQ (samplesOf (h.hitsOf (0)), (std::vector<int64_t> { 0, 96000 }));
    EXPECT_EQ (h.seq->playingIndex.load(), 1);
}

TEST (SequencerHandOver, QueuedPatternTakesOverAtTheBoundaryWithItsEarlyStep)
{
    Harness h;
    auto a = makePattern();
    // Micro timing counts in 24ths of a step, 250 samples each at 6000 samples a step: -6 is 1500
    // samples early, 12 is 3000 late and -18 is 4500 early.
    on (*a, 0, 0).micro = -6;       // its next pass would start early: cut by the switch
    on (*a, 1, 15).micro = 12;      // the old copy's last step sounds after the takeover
    on (*a, 1, 15).ratchet = 2;
    ASSERT_TRUE (h.start (*a, 0));
    h.runTo (20000, 1000);

    auto b = makePattern();
    on (*b, 2, 0).micro = -18;      // three quarters of a step before the boundary
    on (*b, 2, 4);
    ASSERT_EQ (h.seq->queuePattern (b.get(), 1, {}), Sequencer::QueueOutcome::queued);
    // A second request while one waits takes its place instead of lining up behind it, and the
    // outcome tells the caller so.
    ASSERT_EQ (h.seq->queuePattern (b.get(), 1, {}), Sequencer::QueueOutcome::replaced);

    // The new pattern's first hit is due at 96000 - 4500 = 91500. Rendering in blocks of 1000, the
    // run stops once just before the block that holds it and once just after.
    h.runTo (91000, 1000);
    EXPECT_TRUE (h.seq->queuedPending()) << "taken in the block of its first hit, not earlier";
    int which = 0;
    h.runTo (92000, 1000);
    EXPECT_FALSE (h.seq->queuedPending());
    EXPECT_TRUE (h.seq->inTransition.load());
    EXPECT_EQ (h.seq->quantisedStep (1, &which), 15);
    EXPECT_EQ (which, 0) << "the display still shows the outgoing copy";
    EXPECT_FALSE (h.seq->cancelQueued()) << "nothing is left to cancel";

    h.runTo (2 * 96000, 1000);
    EXPECT_FALSE (h.seq->inTransition.load());
    EXPECT_EQ (h.seq->quantisedStep (2, &which), 0);
    EXPECT_EQ (which, 1);
    EXPECT_TRUE (h.hitsOf (0).empty()) << "the step at the boundary belongs to the new pattern";
    // Step 15 sounds at 90000 + 3000 = 93000 and its second ratchet half a step later, at 96000.
    // The hit at 0 is that same second ratchet from the pass before the start, whose first one
    // would lie at -3000.
    EXPECT_EQ (samplesOf (h.hitsOf (1)), (std::vector<int64_t> { 0, 93000, 96000 }));
    // Step 0 sounds 4500 samples before the boundaries at 96000 and 192000, step 4 at 96000 +
    // 24000.
    EXPECT_EQ (samplesOf (h.hitsOf (2)), (std::vector<int64_t> { 91500, 120000, 187500 }));
    EXPECT_EQ (h.seq->passages.load(), 1) << "the switch counts; the boundary at 192000 is the next block's";
}

TEST (SequencerHandOver, DisplayShowsTheQueuedBoundaryAsMinusTwo)
{
    Harness h;
    auto a = makePattern();
    ASSERT_TRUE (h.start (*a, 0));
    auto b = makePattern();
    ASSERT_EQ (h.seq->queuePattern (b.get(), 1, {}), Sequencer::QueueOutcome::queued);
    h.runTo (15 * 6000 + 3600, 600); // position 15.6: step 16 is nearest
    ASSERT_TRUE (h.seq->queuedPending());
    int which = 0;
    // The nearest step is the first one after the boundary, which belongs to the queued copy; -2
    // tells the display that this copy has not been taken over yet.
    EXPECT_EQ (h.seq->quantisedStep (0, &which), 0);
    EXPECT_EQ (which, -2);
    EXPECT_EQ (h.seq->quantisedStep (16, &which), -1);
    EXPECT_TRUE (h.seq->cancelQueued());
    // With the queue empty the same position belongs to the next pass of the playing pattern, so
    // the step stays 0 and the source returns to 0.
    EXPECT_EQ (h.seq->quantisedStep (0, &which), 0);
    EXPECT_EQ (which, 0);
    EXPECT_EQ (h.seq->quantisedStep (0, nullptr), 0);
}

TEST (SequencerHandOver, DisplayFollowsTheDirectionLikeTheSound)
{
    Harness h;
    auto a = makePattern();
    a->tracks[3].direction = 3; // RND
    a->tracks[3].length = 7;
    // Every step of the track is set, so each step of the clock gives exactly one hit and the
    // hit's step number reveals which one the sound picked.
    for (int s = 0; s < 7; ++s)
        on (*a, 3, s);
    ASSERT_TRUE (h.start (*a, 0));
    // 40 steps take the 7-step track through more than five of its passes and across two
    // boundaries of the 16-step loop.
    for (int step = 0; step < 40; ++step)
    {
        const size_t before = h.hits.size();
        // Renders one sample into the step, enough to make its hit sound, and then asks the
        // display at that same position.
        h.runTo (step * 6000 + 1, 8192);
        ASSERT_EQ (h.hits.size(), before + 1);
        EXPECT_EQ (h.seq->quantisedStep (3, nullptr), h.hits.back().step) << "counter " << step;
        h.runTo ((step + 1) * 6000, 8192);
    }
}

TEST (SequencerHandOver, QueuedWhileStoppedPlaysAtOnce)
{
    Harness h;
    auto b = makePattern();
    on (*b, 0, 0);
    ASSERT_EQ (h.seq->queuePattern (b.get(), 5, {}), Sequencer::QueueOutcome::queued);
    // The sequencer is still stopped, so there is no boundary to wait for and this block takes the
    // queued pattern over.
    h.block (512);
    EXPECT_FALSE (h.seq->queuedPending());
    EXPECT_EQ (h.seq->playingIndex.load(), 5);
    h.seq->runRequest = true;
    h.block (512);
    // The stopped block has already used up 512 samples, so the first hit sits on the first sample
    // of the second block.
    EXPECT_EQ (samplesOf (h.hits), (std::vector<int64_t> { 512 }));
}

TEST (SequencerHandOver, RowStartOffsetAndMutes)
{
    Harness h;
    auto a = makePattern();
    for (int s = 0; s < 16; ++s)
    {
        on (*a, 0, s);
        on (*a, 1, s);
    }
    a->tracks[1].speed = 3; // 2X: starts on its step 8
    on (*a, 2, 0);
    RowInfo row;
    row.startOffset = 4;
    // Bit n mutes track n, so this silences track 2.
    row.mutes = 1u << 2;
    ASSERT_TRUE (h.start (*a, 0, row));
    // 6001 samples hold the steps at 0 and 6000 on track 0, and those at 0, 3000 and 6000 on track
    // 1, which runs twice as fast. For the same reason an offset of 4 steps becomes step 8 there.
    h.runTo (6000 + 1, 8192);
    ASSERT_EQ (h.hitsOf (0).size(), 2u);
    EXPECT_EQ (h.hitsOf (0)[0].step, 4);
    EXPECT_EQ (h.hitsOf (0)[0].sample, 0);
    ASSERT_EQ (h.hitsOf (1).size(), 3u);
    EXPECT_EQ (h.hitsOf (1)[0].step, 8);
    EXPECT_TRUE (h.hitsOf (2).empty());
    EXPECT_EQ (h.seq->originShown.load(), -4.0);
}

TEST (SequencerHandOver, AnEditInPlaceKeepsThePlayingRowsMutesLengthAndOffset)
{
    Harness h;
    auto a = makePattern();
    on (*a, 0, 0);
    on (*a, 1, 0);
    RowInfo row;
    row.startOffset = 2;
    row.length = 4; // passages of 4 steps
    row.mutes = 1u << 1;
    ASSERT_TRUE (h.start (*a, 3, row));
    h.runTo (6000, 1000);
    on (*a, 0, 8); // an unrelated edit, published with an empty row
    // The row passed here is empty. Taking it over would lift the mute and reset length and
    // offset, so an edit in place must leave the playing row's values alone.
    ASSERT_TRUE (h.seq->installPattern (a.get(), 3, false, inPlace()));
    h.runTo (96000 + 1, 1000);
    // Step 0 of track 1 comes round at 14 * 6000 = 84000, after the edit, so the silence shows
    // that the mute outlived it.
    EXPECT_TRUE (h.hitsOf (1).empty()) << "the muted track stays silent";
    EXPECT_EQ (samplesOf (h.hitsOf (0)), (std::vector<int64_t> { 6 * 6000, 14 * 6000 }))
        << "step 8 comes at step 6 of the row (offset 2), step 0 at step 14";
    // Passages of 4 steps end at 24000, 48000, 72000 and 96000, and the last of these lies just
    // inside the run.
    EXPECT_EQ (h.seq->passages.load(), 4) << "passages stay 4 steps long";
    h.seqOn = false;
    h.block (1000);
    EXPECT_EQ (h.seq->originShown.load(), -2.0) << "stopped, the row still starts on step 2";
}

TEST (SequencerHandOver, SnapshotAndSlotQueries)
{
    Sequencer seq;
    seq.prepare (48000.0, 512);
    EXPECT_TRUE (seq.snapshot().empty());
    auto a = makePattern();
    on (*a, 7, 3);
    ASSERT_TRUE (seq.installPattern (a.get(), 2, true, {}));
    EXPECT_TRUE (seq.installPending());
    EXPECT_EQ (seq.snapshot().tracks[7].steps[3].trig, 1) << "the waiting copy";
    // One block is enough for the waiting copy to become the playing one; snapshot() then returns
    // that copy, with the same content.
    seq.process (PlayHeadState {}, 64, true, 120.0, 50.0);
    EXPECT_FALSE (seq.installPending());
    EXPECT_EQ (seq.snapshot().tracks[7].steps[3].trig, 1) << "the playing copy";
    // A null pattern is refused by both ways in, and since nothing was queued there is nothing to
    // cancel afterwards.
    EXPECT_FALSE (seq.installPattern (nullptr, 2, true, {}));
    EXPECT_EQ (seq.queuePattern (nullptr, 2, {}), Sequencer::QueueOutcome::refused);
    EXPECT_FALSE (seq.cancelQueued());
}

// Two hand-overs with no block between: the newer replaces the waiting copy at
// once. An edit in place of the waiting copy's pattern keeps its jump (and the
// edit plays); an edit of another pattern leaves a waiting jump alone; a newer
// jump wins over anything waiting.
TEST (SequencerHandOver, ANewerCopyReplacesTheWaitingOneAtOnce)
{
    struct Hand
    {
        int index;
        bool immediate;
        int track; // the copy hits this track on step 1
    };
    // The last two fields are the expected outcome: the index that plays after both hand-overs and
    // the track whose hit is heard.
    struct Case
    {
        const char* name;
        Hand first, second;
        int playing, track;
    };
    const Case kCases[] = {
        { "jump, then an edit of its pattern", { 1, true, 1 }, { 1, false, 2 }, 1, 2 },
        { "jump, then an edit of another pattern", { 1, true, 1 }, { 5, false, 2 }, 1, 1 },
        { "edit, then a newer edit", { 0, false, 1 }, { 0, false, 2 }, 0, 2 },
        { "edit, then a jump", { 0, false, 1 }, { 3, true, 2 }, 3, 2 },
        { "jump, then another jump", { 1, true, 1 }, { 3, true, 2 }, 3, 2 },
    };
    for (const auto& c : kCases)
    {
        SCOPED_TRACE (c.name);
        Harness h;
        auto a = makePattern();
        on (*a, 0, 0);
        ASSERT_TRUE (h.start (*a, 0));
        // Stops at 95000, so both hand-overs are taken in the block that starts at the loop point,
        // where the hit on step 0 tells which copy won.
        h.runTo (96000 - 1000, 1000); // the last step of the first pass
        for (const auto& hand : { c.first, c.second })
        {
            auto copy = makePattern();
            on (*copy, hand.track, 0);
            ASSERT_TRUE (h.seq->installPattern (copy.get(), hand.index, hand.immediate, inPlace()));
        }
        EXPECT_TRUE (h.seq->installPending());
        h.runTo (96000 + 1000, 1000);
        EXPECT_EQ (h.seq->playingIndex.load(), c.playing);
        EXPECT_EQ (samplesOf (h.hitsOf (c.track)), (std::vector<int64_t> { 96000 })) << "the copy that plays hits at the loop start";
        EXPECT_TRUE (h.hitsOf (c.track == 1 ? 2 : 1).empty()) << "the other copy is never heard";
        h.seq->collectRetired();
        EXPECT_EQ (h.seq->freeRetireSlots(), Sequencer::kRetireSlots) << "the replaced copy was freed by the hand-over";
    }
}
