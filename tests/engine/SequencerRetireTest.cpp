// Retire slots: the hand-over guard keeps the audio thread from ever freeing
// a pattern copy itself, and the last-resort free still works.
#include "tests/engine/SequencerHarness.h"

#include <gtest/gtest.h>

#include <atomic>
#include <random>
#include <thread>

namespace tarvo::seq
{
// Drives the sequencer's hand-over calls against its fixed set of retire slots. A copy the
// sequencer stops using goes into a slot through retire, collectRetired empties the slots, and
// urgentFrees counts the copies freed on the spot because no slot was left. The first two tests
// take retire and the hand-over guard to their limits, the next builds the tightest case the guard
// admits, and the last two send random hand-overs, on one thread and then on two.
struct SequencerTestAccess
{
    static void retire (Sequencer& s) { s.retire (new Sequencer::Incoming()); }
    static void retireNull (Sequencer& s) { s.retire (nullptr); }
};
} // namespace tarvo::seq

using namespace tarvo::seq;
using namespace tarvo::seq::test;

namespace
{
// Stands in for a collector that has fallen behind. Keep the count within the free slots unless an
// urgent free is wanted, since each copy beyond them is freed at once and counted.
void fillRetireSlots (Sequencer& seq, int count)
{
    for (int i = 0; i < count; ++i)
        SequencerTestAccess::retire (seq);
}

// Short, busy patterns: boundaries come every few blocks.
std::unique_ptr<Pattern> busyPattern (int variant)
{
    auto p = makePattern();
    for (int t = 0; t < kTracks; ++t)
    {
        // Lengths run from 1 to 3, speeds through 0 to 5, micro from -23 to 23 and ratchets from 1
        // to 8, so hits hang over both sides of a boundary. Variant 0 gives track 0 a micro of
        // -23, track 6 one of 42 - 23 = 19.
        p->tracks[t].length = 1 + (t + variant) % 3;
        p->tracks[t].speed = (uint8_t) ((t + variant) % 6);
        Step& s = on (*p, t, 0);
        s.micro = (int8_t) ((t * 7 + variant * 5) % 47 - 23);
        s.ratchet = (uint8_t) (1 + (t + variant) % 8);
    }
    return p;
}

// One random hand-over of any kind, as the message thread, the song or the
// instance link may do it.
void randomHandOver (Sequencer& seq, std::mt19937& rng, const Pattern& p)
{
    RowInfo row;
    // The results are dropped because a refusal by the guard is as valid here as an acceptance;
    // the callers judge only the slots and urgentFrees.
    switch (rng() % 7)
    {
        case 0: (void) seq.installPattern (&p, 0, true, row); break;
        case 1: (void) seq.installPattern (&p, (int) (rng() % 3), false, row); break;
        case 2: (void) seq.queuePattern (&p, (int) (rng() % 3), row); break;
        case 3:
            // Aims zero to three steps ahead of the position just read; with zero the switch is
            // due at once.
            row.switchPosition = seq.position.load() + (double) (rng() % 4);
            (void) seq.queuePattern (&p, 1, row);
            break;
        case 4: seq.cancelQueued(); break;
        case 5: seq.runRequest = ! seq.runRequest.load(); break;
        default: (void) seq.installPattern (&p, 2, true, row); break;
    }
}
} // namespace

TEST (SequencerRetire, LastResortFreesOnlyWhenEverySlotIsFull)
{
    Sequencer seq;
    // A null copy takes no slot, so all eight are still free afterwards.
    SequencerTestAccess::retireNull (seq);
    EXPECT_EQ (seq.freeRetireSlots(), 8);
    fillRetireSlots (seq, 8);
    EXPECT_EQ (seq.freeRetireSlots(), 0);
    EXPECT_EQ (seq.urgentFrees(), 0u);
    fillRetireSlots (seq, 1);
    EXPECT_EQ (seq.urgentFrees(), 1u);
    seq.collectRetired();
    EXPECT_EQ (seq.freeRetireSlots(), 8);
}

TEST (SequencerRetire, HandOversWaitForFreeSlots)
{
    // No block is processed in this test, so an accepted copy stays pending and the free slots
    // change only through the calls below.
    Sequencer seq;
    seq.prepare (48000.0, 512);
    auto p = makePattern();

    fillRetireSlots (seq, 5); // three free
    EXPECT_FALSE (seq.installPattern (p.get(), 0, true, {}));
    EXPECT_EQ (seq.queuePattern (p.get(), 0, {}), Sequencer::QueueOutcome::refused);
    EXPECT_FALSE (seq.installPending());
    EXPECT_FALSE (seq.queuedPending());

    // Back to eight free slots first; four more on top of the five would overflow.
    seq.collectRetired();
    fillRetireSlots (seq, 4); // four free
    EXPECT_TRUE (seq.installPattern (p.get(), 0, true, {}));
    EXPECT_EQ (seq.queuePattern (p.get(), 0, {}), Sequencer::QueueOutcome::queued);
    // The first copy of each kind is still pending, so these calls replace it.
    EXPECT_TRUE (seq.installPattern (p.get(), 0, true, {}));
    EXPECT_EQ (seq.queuePattern (p.get(), 0, {}), Sequencer::QueueOutcome::replaced);
    EXPECT_EQ (seq.freeRetireSlots(), 4) << "replaced copies are freed here, not retired";
}

TEST (SequencerRetire, WorstCaseStillFindsAFreeSlot)
{
    Harness h;
    const auto a = busyPattern (3);
    ASSERT_TRUE (h.start (*a, 0));
    h.runTo (1000, 512);
    ASSERT_EQ (h.seq->queuePattern (a.get(), 1, {}), Sequencer::QueueOutcome::queued);
    while (! h.seq->inTransition.load()) // a boundary switch: an outgoing copy still sounds
        h.block (64);
    // The fill below counts on empty slots: it leaves kRetireReserve + 1 free, the four that the
    // test above finds accepted where three are refused.
    h.seq->collectRetired();
    fillRetireSlots (*h.seq, Sequencer::kRetireSlots - Sequencer::kRetireReserve - 1);

    // Both slots filled with the fewest free slots the guard accepts: the jump
    // retires the outgoing and the playing copy, the queued switch one more later.
    ASSERT_TRUE (h.seq->installPattern (a.get(), 2, true, {}));
    ASSERT_EQ (h.seq->queuePattern (a.get(), 3, {}), Sequencer::QueueOutcome::queued);
    h.runTo (h.rendered + 4 * 96000, 512);
    EXPECT_EQ (h.seq->playingIndex.load(), 3);
    EXPECT_FALSE (h.seq->inTransition.load());
    // Of the four free slots the jump used two and the queued switch one. Nothing may collect
    // after the fill, or this count would no longer show it.
    EXPECT_EQ (h.seq->freeRetireSlots(), 1);
    EXPECT_EQ (h.seq->urgentFrees(), 0u);
}

TEST (SequencerRetire, NoSequenceOfHandOversOverflowsTheSlots)
{
    // A fixed seed replays the same hand-overs on every run; the generator carries on across
    // rounds, so the rounds differ.
    std::mt19937 rng (20240611u);
    const auto a = busyPattern (0);
    const auto b = busyPattern (1);
    int fewestFree = Sequencer::kRetireSlots;
    for (int round = 0; round < 40; ++round)
    {
        Sequencer seq;
        seq.prepare (48000.0, 2048);
        seq.runRequest = true;
        for (int i = 0; i < 400; ++i)
        {
            randomHandOver (seq, rng, (i & 1) != 0 ? *a : *b);
            seq.process (PlayHeadState {}, 1 + (int) (rng() % 2048), true, 300.0, 75.0);
            // Collecting only about once in forty blocks lets the slots fill up, which is where
            // the guard has to refuse.
            if (rng() % 40 == 0)
                seq.collectRetired();
            fewestFree = std::min (fewestFree, seq.freeRetireSlots());
        }
        ASSERT_EQ (seq.urgentFrees(), 0u) << "round " << round;
    }
    EXPECT_LE (fewestFree, 1) << "the slots do fill up; the guard stops short of overflow";
}

TEST (SequencerRetire, ConcurrentHandOversNeverOverflow)
{
    auto seq = std::make_unique<Sequencer>();
    seq->prepare (48000.0, 64);
    seq->runRequest = true;
    const auto a = busyPattern (2);
    std::atomic<bool> done { false };
    // Keep fatal assertions out of the stretch up to join: an early return would destroy a
    // joinable thread, which ends the whole program.
    std::thread audio ([&]
    {
        while (! done.load())
            seq->process (PlayHeadState {}, 64, true, 300.0, 60.0);
    });
    std::mt19937 rng (7u);
    for (int i = 0; i < 4000; ++i)
    {
        randomHandOver (*seq, rng, *a);
        if (i % 64 == 63)
            seq->collectRetired();
    }
    done = true;
    // The join comes before the count is read and before seq is destroyed, as the thread uses it
    // until then.
    audio.join();
    EXPECT_EQ (seq->urgentFrees(), 0u);
}
