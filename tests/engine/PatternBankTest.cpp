// The pattern bank alone on a sequencer: how a selection takes effect (at once,
// queued, edit-only), its hooks, deferred hand-overs, the chain and the queries.
#include "engine/PatternBank.h"

#include <gtest/gtest.h>

#include <memory>
#include <vector>

using namespace tarvo;

namespace
{
// A loop is not a whole number of blocks: 96000 / 512 = 187.5. A pattern boundary therefore falls
// inside a block, and the tests run two blocks past it before they look.
constexpr int kBlock = 512;
// Sixteen sixteenth notes are four beats, which is 2 seconds at 120 BPM or 2 * 48000 samples. It
// must change together with the tempo passed in block() and the rate passed to prepare().
constexpr int kLoop = 96000; // a 16-step pattern at 120 BPM and 48 kHz

// Joins a real sequencer and a bank and records what the bank's hooks report. The test thread also
// plays the audio side: nothing handed over is taken until block() runs, so a test can look at the
// state in between. The hooks capture this, so a rig must stay at one address; the tests hold it
// in a unique_ptr.
struct BankRig
{
    // Must stay above the bank, which is built from it. Members are destroyed in reverse order, so
    // the bank goes first.
    seq::Sequencer sequencer;
    PatternBank bank { sequencer };
    std::vector<int> selections;
    int mappingWrites = 0;
    // Read through the hook at each call, so a test can flip it after construction.
    bool songDrives = false;
    // Counts from construction and includes the block rendered there, so the targets given to
    // runTo() are absolute positions.
    int rendered = 0;

    // Sets the hooks before the first bank call, then the mode, the first pattern and the run
    // request, and ends with one block that takes them all in.
    explicit BankRig (PatternBank::Mode mode = PatternBank::JUMP, bool running = false)
    {
        sequencer.prepare (48000.0, kBlock);
        bank.songDrives = [this] { return songDrives; };
        bank.selected = [this] (int p) { selections.push_back (p); };
        bank.mappingChanged = [this] { ++mappingWrites; };
        // Restoring, unlike setMode(), does not call mappingChanged, so mappingWrites still stands
        // at 0 when a test begins.
        bank.restoreMode (mode);
        // Hands over the starting pattern for the block below to take. Without that block its copy
        // would still be waiting, and installPending() would not show the effect of the test's own
        // calls.
        bank.push();
        sequencer.runRequest.store (running);
        block();
    }

    void block()
    {
        sequencer.process (seq::PlayHeadState {}, kBlock, true, 120.0, 50.0);
        rendered += kBlock;
    }

    // Stops at the first block end at or after the sample: runTo (48000) ends at 94 * 512 = 48128.
    // A target already passed renders nothing.
    void runTo (int sample)
    {
        while (rendered < sample)
            block();
    }

    // The pattern the sequencer plays, which can differ from bank.currentIndex(), the one being
    // edited.
    int playing() const { return sequencer.playingIndex.load(); }

    // Hands over copies until the sequencer refuses more (too few free retire slots).
    void fillRetireSlots()
    {
        seq::Pattern pattern;
        // The limit of 20 ends the loop even if the free count never falls to the reserve; callers
        // assert the count afterwards.
        for (int k = 0; k < 20 && sequencer.freeRetireSlots() > seq::Sequencer::kRetireReserve; ++k)
        {
            // A block follows each accepted copy so that the sequencer takes it and the copy it
            // displaces goes to a retire slot. Without the block the copy would only wait and the
            // free count would not fall.
            if (sequencer.installPattern (&pattern, -1, false, seq::RowInfo {}))
                block();
        }
    }
};
} // namespace

TEST (PatternBank, PatternNamesRunFromA01ToH16)
{
    // The letter is p / 16 and the number p % 16 + 1, so 41 = 2 * 16 + 9 gives C10. Negative
    // values become 0. Above 127 only the letter is held at H while the number still wraps: 200 %
    // 16 = 8 gives H09.
    const std::pair<int, const char*> kNames[] = {
        { 0, "A01" }, { 15, "A16" }, { 16, "B01" }, { 127, "H16" },
        { 41, "C10" }, { -1, "A01" }, { -20, "A01" }, { 200, "H09" },
    };
    for (const auto& [p, name] : kNames)
        EXPECT_EQ (tarvo::PatternBank::patternName (p), juce::String (name)) << p;
}

TEST (PatternBank, SelectionTakesEffectAtOnceInJumpModeOrWhenStopped)
{
    struct Case
    {
        PatternBank::Mode mode;
        bool running;
    };
    // The fourth combination, SEQ while running, is the one that queues and has its own test
    // below.
    for (const auto& c : { Case { PatternBank::JUMP, true }, Case { PatternBank::JUMP, false }, Case { PatternBank::SEQ, false } })
    {
        SCOPED_TRACE (testing::Message() << "mode " << c.mode << " running " << c.running);
        const auto rig = std::make_unique<BankRig> (c.mode, c.running);
        // Half a loop is far from any pattern boundary, so in the running case the change seen
        // after a single block can only be a jump.
        rig->runTo (kLoop / 2);
        ASSERT_EQ (rig->sequencer.playing.load(), c.running);
        rig->bank.select (5);
        EXPECT_EQ (rig->bank.currentIndex(), 5);
        EXPECT_EQ (rig->bank.pendingIndex(), -1);
        // The bank has already moved to the new pattern while the sequencer still holds the copy
        // unplayed; the block below takes it.
        EXPECT_TRUE (rig->sequencer.installPending());
        EXPECT_FALSE (rig->bank.jumpPending()) << "the jump went out with the copy";
        EXPECT_EQ (rig->selections, std::vector<int> { 5 });
        rig->block();
        EXPECT_EQ (rig->playing(), 5);
    }
}

// A queued selection lives in two places, the bank's pending index and the sequencer's queue, and
// both have to be set and cleared together. The current index moves only when reconcilePending()
// sees that the sequencer has switched.
TEST (PatternBank, SeqSelectionWhilePlayingQueuesAndReselectingThePlayingPatternCancels)
{
    const auto rig = std::make_unique<BankRig> (PatternBank::SEQ, true);
    rig->runTo (kLoop / 4);
    auto& bank = rig->bank;

    bank.select (1);
    EXPECT_EQ (bank.pendingIndex(), 1);
    EXPECT_TRUE (rig->sequencer.queuedPending());
    EXPECT_EQ (bank.currentIndex(), 0) << "edits still go to the playing pattern";

    bank.select (1); // the pending one again: nothing changes
    EXPECT_EQ (bank.pendingIndex(), 1);
    bank.select (2); // another one replaces it
    EXPECT_EQ (bank.pendingIndex(), 2);
    EXPECT_EQ (bank.currentIndex(), 0);

    bank.select (0);
    EXPECT_EQ (bank.pendingIndex(), -1);
    EXPECT_FALSE (rig->sequencer.queuedPending());
    EXPECT_EQ (rig->selections, (std::vector<int> { 1, 1, 2, 0 })) << "every user selection is reported";

    // The boundary at sample 96000 is where a change left in the queue would have started.
    rig->runTo (kLoop + 2 * kBlock);
    EXPECT_EQ (rig->playing(), 0) << "the cancelled change never plays";

    // A queued change that starts becomes the current pattern at the next reconciliation.
    bank.select (3);
    // Pattern 3 was chosen after the first boundary, so it waits for the next one at 192000.
    rig->runTo (2 * kLoop + 2 * kBlock);
    EXPECT_EQ (rig->playing(), 3);
    // The sequencer has switched, but the bank does not follow by itself. Until the call below,
    // edits would still go to pattern 0.
    EXPECT_EQ (bank.currentIndex(), 0);
    bank.reconcilePending();
    EXPECT_EQ (bank.currentIndex(), 3);
    EXPECT_EQ (bank.pendingIndex(), -1);
}

// Once the sequencer has started the queued pattern there is nothing left to cancel. dropPending()
// must then adopt it, or the bank would keep editing pattern 0 while 4 plays.
TEST (PatternBank, DroppingAPendingPatternAlreadyTakenMakesItCurrent)
{
    const auto rig = std::make_unique<BankRig> (PatternBank::SEQ, true);
    rig->bank.select (4);
    rig->runTo (kLoop + 2 * kBlock);
    ASSERT_EQ (rig->playing(), 4);
    rig->bank.dropPending();
    EXPECT_EQ (rig->bank.currentIndex(), 4);
    EXPECT_EQ (rig->bank.pendingIndex(), -1);
}

TEST (PatternBank, WhileTheSongDrivesSelectionOnlyChangesTheEditedPattern)
{
    for (const auto mode : { PatternBank::JUMP, PatternBank::SEQ })
    {
        const auto rig = std::make_unique<BankRig> (mode, true);
        // Gives the rig a chain, so that the empty chain checked below is the work of select().
        rig->bank.chainAdd (2);
        rig->songDrives = true;
        rig->bank.select (9);
        EXPECT_EQ (rig->bank.currentIndex(), 9);
        EXPECT_EQ (rig->bank.pendingIndex(), -1);
        EXPECT_FALSE (rig->sequencer.installPending());
        EXPECT_FALSE (rig->sequencer.queuedPending());
        EXPECT_TRUE (rig->selections.empty()) << "no selection is reported";
        EXPECT_TRUE (rig->bank.chain().empty());
        // One more block shows that nothing was handed over late: the sequencer stays on pattern 0
        // while the bank edits 9.
        rig->block();
        EXPECT_EQ (rig->playing(), 0) << mode;
    }
}

TEST (PatternBank, ModeChangesWriteTheMappingAndJumpPlaysThePendingPatternAtOnce)
{
    const auto rig = std::make_unique<BankRig> (PatternBank::SEQ, true);
    EXPECT_EQ (rig->mappingWrites, 0) << "restoring the mode writes nothing";
    // A quarter of the loop leaves the boundary far away, so the switch seen one block after
    // setMode() cannot be the queued change starting on its own.
    rig->runTo (kLoop / 4);
    rig->bank.select (2);
    ASSERT_EQ (rig->bank.pendingIndex(), 2);

    rig->bank.setMode (PatternBank::JUMP);
    EXPECT_EQ (rig->mappingWrites, 1);
    EXPECT_EQ (rig->bank.mode(), PatternBank::JUMP);
    EXPECT_EQ (rig->bank.currentIndex(), 2);
    EXPECT_EQ (rig->bank.pendingIndex(), -1);
    // The queued copy has to go when the jump is made; otherwise the same change would also start
    // at the next boundary.
    EXPECT_FALSE (rig->sequencer.queuedPending());
    rig->block();
    EXPECT_EQ (rig->playing(), 2);

    // Nothing is pending on the way back to SEQ, so only the mapping is written and pattern 2
    // stays current.
    rig->bank.setMode (PatternBank::SEQ);
    EXPECT_EQ (rig->mappingWrites, 2);
    EXPECT_EQ (rig->bank.currentIndex(), 2);
}

// No block runs between the two selections, so the first copy is still untaken when the second
// arrives. The second must overwrite it and not count as refused, so there is nothing to retry.
TEST (PatternBank, ASelectionReplacesTheCopyStillWaitingAtOnce)
{
    const auto rig = std::make_unique<BankRig>();
    rig->bank.select (3);
    rig->bank.select (4); // the copy of A04 replaces that of A03 in the slot
    EXPECT_FALSE (rig->bank.publishDeferred());
    EXPECT_FALSE (rig->bank.jumpPending());
    EXPECT_EQ (rig->bank.currentIndex(), 4);
    rig->block();
    EXPECT_EQ (rig->playing(), 4);
}

TEST (PatternBank, FullRetireSlotsAreEmptiedByTheHandOverAndARefusalIsRetried)
{
    {
        const auto rig = std::make_unique<BankRig>();
        rig->fillRetireSlots();
        // Precondition of the case: with the free count at or below the reserve, the sequencer
        // refuses a copy until retired ones are collected.
        ASSERT_LE (rig->sequencer.freeRetireSlots(), seq::Sequencer::kRetireReserve);
        rig->bank.select (6);
        EXPECT_FALSE (rig->bank.publishDeferred()) << "the retired copies were collected to make room";
        rig->block();
        EXPECT_EQ (rig->playing(), 6);
    }
    {
        const auto rig = std::make_unique<BankRig> (PatternBank::SEQ, true);
        rig->fillRetireSlots();
        ASSERT_LE (rig->sequencer.freeRetireSlots(), seq::Sequencer::kRetireReserve);
        rig->bank.select (7);
        EXPECT_EQ (rig->bank.pendingIndex(), 7);
        EXPECT_TRUE (rig->sequencer.queuedPending()) << "the retired copies were collected to make room";
        EXPECT_FALSE (rig->bank.publishDeferred());
    }
    {
        const auto rig = std::make_unique<BankRig>();
        // Refuses whatever is offered, so collecting retired copies cannot help and the selection
        // has to be deferred.
        rig->sequencer.refuseHandOversForTest (true);
        rig->bank.select (5);
        EXPECT_TRUE (rig->bank.publishDeferred());
        // The jump waits together with the refused copy, so that retryDeferred() delivers both and
        // the next block plays pattern 5.
        EXPECT_TRUE (rig->bank.jumpPending());
        rig->sequencer.refuseHandOversForTest (false);
        rig->bank.retryDeferred();
        EXPECT_FALSE (rig->bank.publishDeferred());
        rig->block();
        EXPECT_EQ (rig->playing(), 5);
    }
}

TEST (PatternBank, AddingAnswersTheChainAndStopsAtSixtyFour)
{
    const auto rig = std::make_unique<BankRig>();
    auto& bank = rig->bank;
    // The first addition to an empty chain also puts the current pattern in front, so one call
    // makes two entries: 0 (A01) and 2 (A03).
    EXPECT_EQ (bank.chainAdd (2), "CHAIN A01 A03");
    EXPECT_EQ (bank.chainAdd (27), "CHAIN A01 A03 B12");
    // Three entries exist already and k = 3 to 63 adds 61 more, which makes 64. Pattern 27 is
    // added a second time here, so repeats count as entries of their own.
    for (int k = 3; k < 64; ++k)
        EXPECT_NE (bank.chainAdd (k), "CHAIN FULL") << k;
    ASSERT_EQ (bank.chain().size(), 64u);
    EXPECT_EQ (bank.chainAdd (5), "CHAIN FULL");
    EXPECT_EQ (bank.chain().size(), 64u);

    bank.select (4); // choosing by hand ends the chain
    EXPECT_TRUE (bank.chain().empty());
    // The index is limited to 127 before it is stored, which gives H16. patternName (500) alone
    // would wrap the number and give H05.
    EXPECT_EQ (bank.chainAdd (500), "CHAIN A05 H16");
}

// The chain goes to the sequencer whole, through the hook, whenever it changes
// or a pattern is edited while it runs; the tick queues nothing itself.
TEST (PatternBank, TheChainIsHandedOverWholeAndTheTickQueuesNothing)
{
    const auto rig = std::make_unique<BankRig> (PatternBank::SEQ, true);
    int handOvers = 0;
    rig->bank.chainChanged = [&handOvers] { ++handOvers; };
    rig->bank.chainAdd (2);
    // One call although two entries were made: the hook reports a changed chain, not its entries.
    EXPECT_EQ (handOvers, 1);
    rig->bank.push();
    EXPECT_EQ (handOvers, 2) << "an edit while the chain runs";
    rig->bank.serviceChain (false);
    EXPECT_EQ (rig->bank.pendingIndex(), -1) << "the tick queues nothing";
    EXPECT_FALSE (rig->sequencer.queuedPending());
    // Emptying the chain is a change too, so the hook runs a third time. After that neither
    // select() nor push() may call it.
    rig->bank.select (4);
    EXPECT_EQ (handOvers, 3) << "choosing by hand ends the chain";
    rig->bank.select (5);
    rig->bank.push();
    EXPECT_EQ (handOvers, 3) << "no chain, nothing to hand over";
}

TEST (PatternBank, QueriesForTheUserInterface)
{
    const auto rig = std::make_unique<BankRig> (PatternBank::SEQ, false);
    auto& bank = rig->bank;
    // Moves the edited pattern without calling the selected hook; the list checked at the end
    // holds only 47.
    bank.setCurrentIndex (7);
    // Values outside 0 to 127 fall back to the current pattern, here 7.
    EXPECT_EQ (bank.patternOfHit (-2), 7);
    EXPECT_EQ (bank.patternOfHit (12), 12);
    EXPECT_EQ (bank.patternOfHit (128), 7);
    EXPECT_EQ (bank.patternOfHit (-1), 7);

    EXPECT_EQ (bank.choosePatternInBank (3), -1) << "pads do not pick patterns";
    bank.padsPickPattern.store (true);
    bank.bankShown.store (2);
    // The pad is limited to 15, so bank 2 gives 2 * 16 + 15 = 47. The result goes through a normal
    // selection, which the hook reports.
    EXPECT_EQ (bank.choosePatternInBank (20), 47);
    EXPECT_EQ (bank.currentIndex(), 47);
    EXPECT_EQ (rig->selections, std::vector<int> { 47 });

    // On while the whole part of the position, rounded down, is even. Rounding down matters below
    // zero: -3.5 becomes -4 and is on, where cutting off the fraction would give -3 and off.
    const std::pair<double, bool> kBlink[] = { { -3.5, true }, { 0.0, true }, { 0.99, true }, { 1.0, false },
                                               { 1.5, false }, { 2.0, true }, { 3.2, false }, { 64.5, true } };
    for (const auto& [position, on] : kBlink)
    {
        rig->sequencer.position.store (position);
        EXPECT_EQ (bank.blinkOn(), on) << position;
    }
}
