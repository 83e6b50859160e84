// Track lengths in pages: set, add, remove, and the page shown by the step keys.
#include "editing/EditingRig.h"

namespace
{
using tarvo::test::EditingTest;

// Each step's probability is set to its own index, so a copied step shows its source: a step 40
// that reads 24 was copied from step 24.
void number (tarvo::seq::Track& t)
{
    for (int s = 0; s < tarvo::seq::kMaxSteps; ++s)
        t.steps[s].probability = (uint8_t) s;
}
} // namespace

// Length is only a play limit here. Shortening must leave the step data beyond it alone, so the
// copy taken at full length still matches once the pages are back.
TEST_F (EditingTest, FewerPagesKeepTheStepsBeyondAndMorePagesPlayThemAgain)
{
    for (int t : { 0, 7, 15 })
    {
        r.track (t).length = 64;
        for (int s : { 3, 20, 40, 63 })
            r.step (t, s).trig = 1;
    }
    const auto original = tarvo::test::copyOf (r.bank.current());
    // Track -1 addresses all tracks at once. The nine kept steps are 20, 40 and 63 on each of
    // three tracks; step 3 lies inside the remaining page and is not counted.
    EXPECT_EQ (e.setPages (-1, 1), "ALL TRACKS: 1 PAGE (16 STEPS) -- 9 STEPS KEPT, NOT PLAYED");
    for (const auto& t : r.bank.current().tracks)
        EXPECT_EQ (t.length, 16);
    e.setPages (-1, 4);
    for (const auto& t : r.bank.current().tracks)
        EXPECT_EQ (t.length, 64);
    for (int t : { 0, 7, 15 })
        for (int s = 0; s < 64; ++s)
            EXPECT_EQ (r.step (t, s).trig, original->tracks[t].steps[s].trig);

    // A track number of 0 or more limits the change to that track, so its neighbour keeps 64.
    e.setPages (7, 2);
    EXPECT_EQ (r.track (7).length, 32);
    EXPECT_EQ (r.track (6).length, 64);
}

TEST_F (EditingTest, AddedPagesRepeatTheLastPageIncludingStepsNotPlayed)
{
    // Twenty steps reach into page 2, so the page to repeat is steps 16 to 31, though 20 to 31
    // were never played. Step 32 then reads 16, step 47 reads 31 and step 48 starts again at 16.
    r.track (0).length = 20;
    number (r.track (0));
    r.track (1).length = 48;
    number (r.track (1));
    r.track (2).length = 64;
    number (r.track (2));
    r.track (2).steps[50].probability = 99;

    // The argument is a page index from 0, so 3 asks for four pages, or 64 steps.
    e.addPagesUpTo (3);
    for (int s = 32; s < 64; ++s)
        EXPECT_EQ (r.step (0, s).probability, 16 + s % 16) << s;
    // With 48 steps the last page is 32 to 47, so step 48 reads 32 and step 63 reads 47.
    for (int s = 48; s < 64; ++s)
        EXPECT_EQ (r.step (1, s).probability, s - 16) << s;
    EXPECT_EQ (r.step (1, 40).probability, 40) << "page 3 stays";
    EXPECT_EQ (r.step (2, 50).probability, 99) << "a track already long enough is not touched";
    for (const auto& t : r.bank.current().tracks)
        EXPECT_EQ (t.length, 64);
}

TEST_F (EditingTest, AddingPagesOnlyGrows)
{
    r.track (3).length = 40;
    r.track (4).length = 0;
    // Page index 1 needs 32 steps. A track of 40 is already longer and is not cut back, while one
    // of length 0 is raised like the others.
    e.addPagesUpTo (1);
    EXPECT_EQ (r.track (3).length, 40);
    EXPECT_EQ (r.track (4).length, 32);
    EXPECT_EQ (r.track (0).length, 32);
    EXPECT_EQ (e.addPagesUpTo (-7), "+PAGE 1/1") << "a page below the first counts as the first";
    EXPECT_EQ (e.addPagesUpTo (9), "+PAGES 3-4") << "a page beyond the fourth counts as the fourth";
    EXPECT_EQ (r.track (3).length, 64);
}

TEST_F (EditingTest, RemovingThePageCutsLongerTracksAndMovesTheShownPage)
{
    // The selected track decides which page goes. Its 33 steps take three pages, so page 3 is
    // removed and 32 steps remain; longer tracks are cut to the same 32 and a track of 20 is left
    // alone.
    r.live.selectedTrack = 2;
    r.track (2).length = 33;
    r.track (5).length = 64;
    r.track (6).length = 20;
    r.step (5, 50).trig = 1;
    r.panel.stepPage = 2;
    EXPECT_EQ (e.removeLastPage(), "-PAGE 3 2/2");
    EXPECT_EQ (r.track (2).length, 32);
    EXPECT_EQ (r.track (5).length, 32);
    EXPECT_EQ (r.track (6).length, 20);
    EXPECT_EQ (r.step (5, 50).trig, 1) << "kept, not played";
    // Page index 2 no longer exists after the cut, so the shown page falls back to the new last
    // one.
    EXPECT_EQ (r.panel.stepPage.load(), 1);
    EXPECT_EQ (r.stored, 1);
}

TEST_F (EditingTest, RemovingFromASelectedTrackOfOnePageChangesNothing)
{
    r.track (5).length = 64;
    e.removeLastPage();
    // The long track is not cut either: the refusal comes before anything is written, so there is
    // no new revision, no pending install and no store.
    EXPECT_EQ (r.track (5).length, 64);
    EXPECT_EQ (r.bank.revision (0), 0u);
    EXPECT_FALSE (r.sequencer.installPending());
    EXPECT_EQ (r.stored, 0);
}

TEST_F (EditingTest, PageByLedShowsAPageAndAddsPagesOnlyWhenNeeded)
{
    // Forty steps already make three pages, so index 2 only changes the view; nothing is stored
    // and the other tracks keep their 16 steps.
    r.track (0).length = 40;
    EXPECT_EQ (e.pageByLed (2), "PAGE 3/3");
    EXPECT_EQ (r.panel.stepPage.load(), 2);
    EXPECT_EQ (r.stored, 0);
    EXPECT_EQ (r.track (1).length, 16);

    // Index 3 is past the last page, so this press is an edit: it lengthens the other tracks too
    // and stores once.
    EXPECT_EQ (e.pageByLed (3), "+PAGE 4/4");
    EXPECT_EQ (r.panel.stepPage.load(), 3);
    EXPECT_EQ (r.stored, 1);
    EXPECT_EQ (r.track (1).length, 64);
}
