// The SONG page on a real editor: choosing cells, the wheel, the mute boxes,
// the buttons and what the page draws.
#include "engine/PatternLinkWire.h"
#include "tests/engine/LinkTestSupport.h"
#include "tests/ui/project/SongPageRig.h"

using namespace tarvo;
using namespace tarvo::test;
using F = seq::SongField;

namespace
{
// Smooth movement, as a trackpad's: it gathers until it makes a step.
juce::MouseWheelDetails wheelBy (float deltaY, bool reversed = false)
{
    // The braces zero the whole struct, so deltaX stays 0 and isInertial false, and a test moves
    // the wheel by deltaY alone.
    juce::MouseWheelDetails d {};
    d.deltaY = deltaY;
    d.isReversed = reversed;
    d.isSmooth = true;
    return d;
}
} // namespace

// One rig runs through the whole test, so each expectation builds on the value and the wheel rest
// that the lines before it left. A step takes 0.12 of gathered movement.
TEST (SongPage, AClickChoosesTheCellAndTheWheelStepsItsValue)
{
    SongPageRig rig;
    rig.setSong ({ patternRow (0, 1), patternRow (1, 5), kEndRow });
    rig.clickCell (0, F::repetitions);
    EXPECT_EQ (rig.page->cursor().row, 0);
    EXPECT_EQ (rig.page->cursor().field, F::repetitions);

    const auto at = rig.cellCentre (0, F::repetitions);
    // Two turns gather 0.05 + 0.05 = 0.10, short of a step. The third makes 0.15: one step of 0.12
    // is taken and 0.03 stays for the next turn.
    rig.page->wheel (at, wheelBy (0.05f));
    rig.page->wheel (at, wheelBy (0.05f));
    EXPECT_EQ (rig.song().rows[0].repetitions, 1) << "0.10 is not a step yet";
    rig.page->wheel (at, wheelBy (0.05f));
    EXPECT_EQ (rig.song().rows[0].repetitions, 2) << "the third turn passes 0.12";
    EXPECT_NEAR (rig.page->wheelRest(), 0.03f, 1e-5f);

    // The rest of 0.03 counts too: 0.03 - 0.30 = -0.27, which is two steps of -0.12 and a rest of
    // -0.03. The value goes from 2 to 1 and stays there, as 1 is the lowest, yet the second step
    // is still used up.
    rig.page->wheel (at, wheelBy (0.3f, true));
    EXPECT_EQ (rig.song().rows[0].repetitions, 1) << "a reversed wheel steps down: -0.27, two steps";
    EXPECT_NEAR (rig.page->wheelRest(), -0.03f, 1e-5f);

    // A movement of 1.0 would be eight steps if it counted, so a leak could not go unnoticed. The
    // rest must stay at -0.03 as well.
    rig.page->wheel ({ 2, 2 }, wheelBy (1.0f));
    EXPECT_EQ (rig.song().rows[0].repetitions, 1) << "outside the rows the wheel does nothing";
    EXPECT_NEAR (rig.page->wheelRest(), -0.03f, 1e-5f);

    // The pointer is over row 1 while the cursor is on row 0. The 0.3 is enough for two steps, so
    // a change would show on whichever row took it.
    rig.page->wheel (rig.cellCentre (1, F::repetitions), wheelBy (0.3f));
    EXPECT_EQ (rig.page->cursor().row, 0) << "the wheel over another cell chooses nothing";
    EXPECT_EQ (rig.song().rows[1].repetitions, 5) << "and steps nothing";
    EXPECT_EQ (rig.song().rows[0].repetitions, 1);
    EXPECT_TRUE (rig.page->wheelSteps()) << "the song fits the page: nothing scrolled, the cursor cell stays chosen";

    rig.clickCell (1, F::repetitions);
    EXPECT_EQ (rig.page->wheelRest(), 0.0f) << "a click on another cell starts the wheel from nothing";
    // From zero, 0.15 makes exactly one step, 5 to 6. An old rest of -0.03 would bring the sum
    // down to about 0.12, right at the edge of a step.
    rig.page->wheel (rig.cellCentre (1, F::repetitions), wheelBy (0.15f));
    EXPECT_EQ (rig.song().rows[1].repetitions, 6);
}

// The TARGET cell can hold the cursor on a pattern row, but the buttons must leave the song alone
// there. The same buttons then work on REPETITIONS, which shows that they are live.
TEST (SongPage, MinusAndPlusStepOnlyAFieldTheRowHas)
{
    SongPageRig rig;
    rig.setSong ({ patternRow (4, 2), kEndRow });
    rig.clickCell (0, F::target);
    EXPECT_EQ (rig.page->cursor().field, F::target) << "a pattern row's TARGET cell can be chosen";
    // song() returns a copy, so this stays as it was while the buttons act on the processor's
    // song.
    const auto before = rig.song();
    // Three presses, not two: a plus and a minus that did work would cancel out and hide the
    // change.
    rig.press ("plus");
    rig.press ("minus");
    rig.press ("plus");
    for (int r = 0; r < 2; ++r)
        EXPECT_TRUE (seq::sameRow (rig.song().rows[r], before.rows[r])) << "TARGET of a pattern row changes nothing";

    rig.clickCell (0, F::repetitions);
    rig.press ("plus");
    EXPECT_EQ (rig.song().rows[0].repetitions, 3);
    rig.press ("minus");
    rig.press ("minus");
    EXPECT_EQ (rig.song().rows[0].repetitions, 1);
}

TEST (SongPage, TheCursorFollowsTheSongAndScrolls)
{
    SongPageRig rig;
    // The song is built here because its 99 rows are easier to fill in a loop. Rows 0 to 97 take
    // patterns 0 to 15 in turn, and row 98 stays as constructed, an END row.
    seq::Song s;
    s.count = 99;
    for (int r = 0; r < 98; ++r)
        s.rows[r].pattern = (int16_t) (r % 16);
    rig.processor.getSong().setSong (s);
    const int shown = rig.page->grid().visible();
    // An ASSERT, as the scroll positions below rest on 24 rows being shown.
    ASSERT_EQ (shown, 24) << "the page body at the window's opening size";

    // The page scrolls just far enough to show the chosen row: 30 - 24 + 1 = 7, so rows 7 to 30
    // are shown. Row 2 then lies above them and becomes the first row shown.
    rig.page->chooseCell (30, F::pattern);
    EXPECT_EQ (rig.page->cursor().first, 30 - shown + 1) << "row 30 becomes the last row shown";
    rig.page->chooseCell (2, F::pattern);
    EXPECT_EQ (rig.page->cursor().first, 2);

    rig.setSong ({ patternRow (0), patternRow (1), kEndRow });
    // Row 2 is the END row. Status texts count rows from 1, hence ROW 03. Removing it leaves rows
    // 0 and 1, so a cursor left at 2 would point past the song.
    rig.clickCell (2, F::pattern);
    rig.press ("rowDel");
    EXPECT_EQ (rig.window.statusText(), juce::String ("ROW 03 REMOVED"));
    EXPECT_EQ (rig.song().count, 2);
    EXPECT_EQ (rig.page->cursor().row, 1) << "the cursor moves to the new last row";

    // The new row goes in at the cursor, row 1, which the text calls ROW 02.
    rig.press ("rowIns");
    EXPECT_EQ (rig.window.statusText(), juce::String ("ROW 02 INSERTED"));
    EXPECT_EQ (rig.song().count, 3);
    rig.press ("songCopy");
    EXPECT_EQ (rig.window.statusText(), juce::String ("SONG COPIED (3 ROWS)"));
    // The cursor goes to the last row first, so that clearing the song has to bring it back to row
    // 0. The paste then shows that the copied rows outlive the song they came from.
    rig.page->chooseCell (2, F::pattern);
    rig.press ("songClear");
    EXPECT_EQ (rig.window.statusText(), juce::String ("SONG CLEARED"));
    EXPECT_EQ (rig.page->cursor().row, 0) << "a cleared song has one row";
    rig.press ("songPaste");
    EXPECT_EQ (rig.window.statusText(), juce::String ("SONG PASTED (3 ROWS)"));
    EXPECT_EQ (rig.song().count, 3);
}

TEST (SongPage, AMuteBoxMutesItsTrackOnTheRow)
{
    SongPageRig rig;
    rig.setSong ({ patternRow (0), jumpRow (0, 2), kEndRow });
    // Tracks count from 0 here and from 1 in the texts: box 3 sets bit 3, so mutes becomes 8 and
    // the text says TRACK 4.
    const auto box = rig.page->grid().muteBox (0, 3);
    rig.window.clickAt (box.getCentre());
    EXPECT_EQ (rig.song().rows[0].mutes, 1 << 3);
    EXPECT_EQ (rig.window.statusText(), juce::String ("TRACK 4 MUTED ON ROW 01"));
    EXPECT_EQ (rig.page->cursor().field, F::mutes);
    rig.window.clickAt (box.getCentre());
    EXPECT_EQ (rig.song().rows[0].mutes, 0);
    EXPECT_EQ (rig.window.statusText(), juce::String ("TRACK 4 PLAYS ON ROW 01"));

    // getRight() is already the first column outside the box, so this click lands on the second
    // column of the gap. No bit is set before it, so a hit on either neighbour would show.
    rig.window.clickAt (box.withX (box.getRight() + 1).getTopLeft());
    EXPECT_EQ (rig.song().rows[0].mutes, 0) << "between two boxes only the cell is chosen";
    rig.window.clickAt (rig.page->grid().muteBox (1, 3).getCentre());
    EXPECT_EQ (rig.song().rows[1].mutes, 0) << "a LOOP row has no mutes";
    EXPECT_EQ (rig.page->cursor().row, 1);
}

TEST (SongPage, SongModePlayRowAndStop)
{
    SongPageRig rig;
    auto& p = rig.processor;
    LinkSpy spy;
    // An ASSERT, because the lambda below reads the id through patternLink(), which needs the link
    // to be up.
    ASSERT_TRUE (p.getLinks().setInstanceLink (true));
    const auto sent = [&p] (const char* command, const juce::String& argument) {
        return linkwire::line (command, argument.toStdString(), p.getLinks().patternLink()->id().toStdString());
    };
    // The list must end with the wanted line. An empty list, or one that ends with some other
    // line, counts as not received.
    const auto received = [&spy] (const std::string& line) {
        const auto got = spy.until (line);
        return ! got.empty() && got.back() == line;
    };
    rig.setSong ({ patternRow (0), patternRow (1), kEndRow });

    rig.press ("songMode");
    EXPECT_TRUE (p.getSong().songMode());
    EXPECT_EQ (rig.window.statusText(), juce::String ("SONG MODE -- PLAY RUNS THE SONG"));
    rig.press ("songMode");
    EXPECT_FALSE (p.getSong().songMode());
    EXPECT_EQ (rig.window.statusText(), juce::String ("PATTERN MODE"));

    rig.clickCell (1, F::pattern);
    // With hand-overs refused the song cannot start. The start time must then stay 0, or the
    // linked instances would be given a start for a song that is not playing.
    p.getSequencer().refuseHandOversForTest (true);
    rig.press ("playRow");
    EXPECT_EQ (rig.window.statusText(), juce::String ("SONG NOT STARTED -- TRY AGAIN"));
    EXPECT_FALSE (p.getSong().playing());
    EXPECT_EQ (p.getSequencer().startRequestNs.load(), 0) << "a song that does not start leaves no linked start";

    p.getSequencer().refuseHandOversForTest (false);
    // Song mode was switched off above, so the songMode() check below shows that playing a row
    // turns it on.
    rig.press ("playRow");
    EXPECT_EQ (rig.window.statusText(), juce::String ("SONG ROW 02"));
    EXPECT_TRUE (p.getSong().playing());
    EXPECT_TRUE (p.getSong().songMode());
    // The time is read back from the sequencer and put into the expected PLAY line, which ties the
    // linked start to this instance's own.
    const auto start = p.getSequencer().startRequestNs.load();
    EXPECT_NE (start, 0) << "the linked start of a song that plays";
    EXPECT_TRUE (received (sent ("PLAY", juce::String (start)))) << "the linked instances start at that time";

    rig.press ("songStop");
    EXPECT_TRUE (received (sent ("STOP", "0"))) << "and stop with the song";
    EXPECT_FALSE (p.getSong().playing());
    EXPECT_EQ (rig.window.statusText(), juce::String ("SONG AT ROW 02")) << "the song stops where it plays";
    rig.press ("songStop");
    EXPECT_EQ (rig.window.statusText(), juce::String ("SONG AT ROW 01")) << "a second stop rewinds";
}

TEST (SongPage, TheCursorCellIsInkedAndMutedTracksFilled)
{
    // Each theme gets a fresh rig, so the cursor, song and mode of the first pass cannot colour
    // the second.
    for (const bool dark : { true, false })
    {
        SongPageRig rig;
        if (rig.window.theme().dark != dark)
            rig.window.toggleTheme();
        // Bit 0 mutes the first track only, which leaves box 1 of the same row as the unmuted one
        // to compare. The cursor goes to TEMPO, so its fill stays off the mute boxes.
        auto row = patternRow (0);
        row.mutes = 1;
        rig.setSong ({ row, patternRow (1), kEndRow });
        rig.clickCell (0, F::tempo);
        juce::Image image (juce::Image::RGB, rig.window.getWidth(), rig.window.getHeight(), true);
        // paint() is called directly and draws into the image at once, with no message loop. The
        // pixels read below are those of the last call.
        const auto paint = [&] {
            juce::Graphics g (image);
            rig.window.paint (g);
        };
        paint();
        const auto& theme = rig.window.theme();
        const auto pixel = [&] (juce::Point<int> p) { return image.getPixelAt (p.x, p.y).withAlpha ((juce::uint8) 255); };
        const auto modeButton = rig.window.layout().button ("songMode").getTopLeft() + juce::Point<int> (3, 3);
        EXPECT_EQ (pixel (modeButton), theme.background) << dark << ": SONG MODE outlined in pattern mode";
        const auto grid = rig.page->grid();
        // Three pixels in from the right edge, since the centre of a cell could fall on its text.
        const auto inside = [] (juce::Rectangle<int> r) { return juce::Point<int> (r.getRight() - 3, r.getCentreY()); };
        EXPECT_EQ (pixel (inside (grid.cell (0, F::tempo))), theme.ink) << dark << ": the cursor cell is filled";
        EXPECT_EQ (pixel (inside (grid.cell (1, F::tempo))), theme.background) << dark;
        EXPECT_EQ (pixel (grid.muteBox (0, 0).getCentre()), theme.ink) << dark << ": a muted track's box is filled";
        // An ink corner with a background centre is what tells an outlined box from a filled one
        // or from none.
        EXPECT_EQ (pixel (grid.muteBox (0, 1).getCentre()), theme.background) << dark;
        EXPECT_EQ (pixel (grid.muteBox (0, 1).getTopLeft()), theme.ink) << dark << ": another is outlined";
        EXPECT_EQ (pixel (grid.muteBox (2, 1).getTopLeft()), theme.background) << dark << ": an END row has no boxes";

        rig.press ("songMode");
        // The image still holds the earlier drawing, so it has to be painted again before the
        // button is read.
        paint();
        EXPECT_EQ (pixel (modeButton), theme.ink) << dark << ": SONG MODE filled in song mode";
    }
}
