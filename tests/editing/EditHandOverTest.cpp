// How each edit reaches the sequencer: which fold a started pending pattern
// first, which rewrite the stored patterns, and which patterns count as edited.
#include "editing/EditingRig.h"

#include <functional>

namespace
{
using tarvo::test::EditingRig;
using tarvo::test::EditingTest;
using Setting = tarvo::PatternEditing::StepSetting;

// Applies one edit at a time while another pattern is pending, then reads the effect from the
// bank's revisions and the rig's count of patternsChanged calls. The table test covers a pending
// pattern the sequencer has already taken, where the edited pattern depends on the kind of edit.
// The other tests cover a pattern still waiting, the content of the copy handed over, and edits
// that leave the pattern as it was. No audio thread runs, so those tests call installPending
// themselves to receive a copy.
struct Case
{
    const char* name;
    std::function<void (tarvo::PatternEditing&)> op;
    bool folds;
    bool stores;
};

const Case kCases[] = {
    { "euclid", [] (auto& e) { e.euclideanFill (0, 3); }, true, false },
    { "speed", [] (auto& e) { e.setSpeed (0, 3); }, true, false },
    { "direction", [] (auto& e) { e.setDirection (0, 1); }, true, false },
    { "shift", [] (auto& e) { e.shiftTrack (0, 1); }, true, false },
    { "length", [] (auto& e) { e.setLengthAndSpeed (0, 24, 2); }, true, true },
    { "pages", [] (auto& e) { e.setPages (0, 3); }, true, true },
    { "add pages", [] (auto& e) { e.addPagesUpTo (1); }, true, true },
    { "remove page", [] (auto& e) { e.removeLastPage(); }, true, true },
    { "page by led", [] (auto& e) { e.pageByLed (2); }, true, true },
    { "step setting", [] (auto& e) { e.setStepSetting (0, 1, Setting::probability, 40); }, false, false },
    { "step lock", [] (auto& e) { e.lockStep (0, 1, 3, 0.2f); }, false, false },
    { "pattern lock", [] (auto& e) { e.setPatternLock (0, 3, 0.2f); }, false, false },
    { "clear pattern lock", [] (auto& e) { e.clearPatternLock (0, 7); }, false, false },
    { "toggle", [] (auto& e) { e.toggleStep (0, 1, 0.5f); }, false, false },
};

constexpr int kPlaying = 0;
constexpr int kQueued = 5;

void prepare (EditingRig& r, int p)
{
    r.bank.pattern (p).tracks[0].length = 32; // two pages, so a page can be removed
    // Gives the toggle a trig to turn off and the shift a trig to move.
    r.bank.pattern (p).tracks[0].steps[1].trig = 1;
    // Lock 7 is the one the "clear pattern lock" case removes.
    r.bank.pattern (p).tracks[0].patternLocks.set (7, 0.5f);
}
} // namespace

TEST (EditHandOver, FoldFirstLandsTheEditOnThePatternNowPlaying)
{
    for (const auto& c : kCases)
    {
        SCOPED_TRACE (c.name);
        auto rig = std::make_unique<EditingRig>();
        prepare (*rig, kPlaying);
        prepare (*rig, kQueued);
        rig->queue (kQueued, true);
        // The bank still names 5 as pending although the sequencer has taken the copy; only in
        // this state does folding first change where an edit lands.
        ASSERT_EQ (rig->bank.pendingIndex(), kQueued);
        const int stored = rig->stored;

        c.op (rig->editing);
        const int edited = c.folds ? kQueued : kPlaying;
        EXPECT_EQ (rig->bank.revision (edited), 1u);
        // The sum less the edited index gives the other pattern: 5 + 0 - 5 = 0 after a folding
        // edit, 5 + 0 - 0 = 5 after the rest.
        EXPECT_EQ (rig->bank.revision (kQueued + kPlaying - edited), 0u);
        EXPECT_EQ (rig->stored - stored, c.stores ? 1 : 0);
    }
}

TEST (EditHandOver, AQueuedPatternNotYetStartedIsNotFolded)
{
    auto rig = std::make_unique<EditingRig>();
    rig->queue (kQueued, false);
    rig->editing.setSpeed (2, 0);
    EXPECT_EQ (rig->bank.pattern (kPlaying).tracks[2].speed, 0);
    EXPECT_EQ (rig->bank.pendingIndex(), kQueued) << "still queued, with a fresh copy";
    EXPECT_TRUE (rig->sequencer.queuedPending());
}

TEST_F (EditingTest, TheEditedPatternIsHandedOverWhole)
{
    r.bank.current().tracks[9].steps[30].trig = 1; // made before, carried by the same copy
    // Step 3 was given no trig, so the copy also shows that a setting turns its step on.
    e.setStepSetting (9, 3, Setting::micro, -4);
    ASSERT_TRUE (r.sequencer.installPending());
    const auto copy = r.sequencer.snapshot();
    EXPECT_EQ (copy.tracks[9].steps[3].trig, 1);
    EXPECT_EQ (copy.tracks[9].steps[3].micro, -4);
    EXPECT_EQ (copy.tracks[9].steps[30].trig, 1);
}

TEST_F (EditingTest, AnEditThatChangesNothingIsHandedOverButNotCountedAsAnEdit)
{
    // These three values are what a fresh pattern already has, so the revision stays 0 while a
    // copy still goes out.
    e.setSpeed (0, 2);
    e.setDirection (0, 0);
    e.setPages (-1, 1);
    EXPECT_EQ (r.bank.revision (0), 0u);
    EXPECT_TRUE (r.sequencer.installPending());
    e.setSpeed (0, 1);
    EXPECT_EQ (r.bank.revision (0), 1u);
    for (int p = 1; p < tarvo::PatternBank::kPatterns; ++p)
        ASSERT_EQ (r.bank.revision (p), 0u) << p;
}
