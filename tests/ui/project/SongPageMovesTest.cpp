// A long song on the SONG page: the keys as Linux delivers them to the
// editor move the cursor row and the rows follow it, the wheel scrolls the
// rows without editing them, and a scroll bar shows where the page stands.
#include "tests/ui/project/SizedEditorRig.h"
#include "tests/ui/project/SongPageRig.h"

using namespace tarvo;
using namespace tarvo::test;
using F = seq::SongField;
using juce::KeyPress;

namespace
{
// A Linux wheel's notch, as the framework reports it under X11.
constexpr float kNotch = 50.0f / 256.0f;

// Positive counts turn the wheel up, towards earlier rows, and negative ones down. The empty
// braces clear the flags too, so the event counts as neither smooth nor reversed.
juce::MouseWheelDetails notches (float n)
{
    juce::MouseWheelDetails d {};
    d.deltaY = n * kNotch;
    return d;
}

// 98 pattern rows (A01, A02, ... in turns of 16) and the END row: the longest song.
seq::Song longSong()
{
    seq::Song s;
    s.count = seq::kSongRows;
    // The turn of 16 lets the tests predict a row's pattern: row 80 holds 0 (A01), row 96 holds 0
    // and row 97 holds 1 (A02).
    for (int r = 0; r < s.count - 1; ++r)
        s.rows[(size_t) r].pattern = (int16_t) (r % 16);
    s.rows[(size_t) s.count - 1] = seq::SongRow {};
    return s;
}

// Only the rows below the count are compared, so what is stored past the end of a song makes no
// difference.
bool sameSong (const seq::Song& a, const seq::Song& b)
{
    if (a.count != b.count)
        return false;
    for (int r = 0; r < a.count; ++r)
        if (! seq::sameRow (a.rows[(size_t) r], b.rows[(size_t) r]))
            return false;
    return true;
}

struct LongSongRig : SongPageRig
{
    // The base class is built first, so the editor exists by the time the keys bind to it.
    LinuxKeys keys { *editor, editor->getTopBar() };

    LongSongRig()
    {
        processor.getSong().setSong (longSong());
        // The song is set on the processor, behind the page's back; the tick lets the page take it
        // up before a test reads the grid.
        window.tick();
    }
    int row() const { return page->cursor().row; }
    int first() const { return page->cursor().first; }
    int shown() const { return page->grid().visible(); }
    // The cursor row is on a line of the page.
    bool cursorShown() const { return page->grid().shows (row()); }
};
} // namespace

// The steps form one walk, each starting where the one before left the cursor and the rows. With
// 24 rows shown, a row below the view becomes the last line (98 - 23 = 75) and a row above it
// becomes the first line (97 - 24 = 73).
TEST (SongPageMoves, TheKeysReachEveryRowAndTheRowsFollow)
{
    LongSongRig rig;
    ASSERT_EQ (rig.song().count, 99);
    ASSERT_EQ (rig.shown(), 24) << "the opening size shows 24 rows";

    const struct
    {
        int key;
        int row, first;
    } steps[] = {
        { KeyPress::downKey, 1, 0 },      { KeyPress::endKey, 98, 75 },   { KeyPress::downKey, 98, 75 },
        { KeyPress::upKey, 97, 75 },      { KeyPress::pageUpKey, 73, 73 }, { KeyPress::pageUpKey, 49, 49 },
        { KeyPress::homeKey, 0, 0 },      { KeyPress::upKey, 0, 0 },      { KeyPress::pageDownKey, 24, 1 },
        { KeyPress::pageDownKey, 48, 25 },
    };
    for (const auto& s : steps)
    {
        // The key counts as taken even where the cursor cannot move, such as Down on the last row
        // or Up on the first.
        EXPECT_TRUE (rig.keys.tap (s.key)) << KeyPress (s.key).getTextDescription() << " is the page's";
        EXPECT_EQ (rig.row(), s.row) << KeyPress (s.key).getTextDescription();
        EXPECT_EQ (rig.first(), s.first) << KeyPress (s.key).getTextDescription();
        EXPECT_TRUE (rig.cursorShown());
    }
    // The walk ended on row 48, so 30 steps reach row 78, and 78 - 23 = 55 is the first row.
    for (int i = 0; i < 30; ++i)
        rig.keys.tap (KeyPress::downKey);
    EXPECT_EQ (rig.row(), 78);
    EXPECT_EQ (rig.first(), 55) << "Down past the last row shown scrolls one row at a time";

    // A row reached by the keys is edited by "-" and "+".
    rig.keys.tap (KeyPress::endKey);
    rig.keys.tap (KeyPress::upKey);
    rig.press ("plus");
    // Row 97 started as 97 % 16 = 1; the row before it is checked as well, to show that the edit
    // hit the cursor row alone.
    EXPECT_EQ (rig.song().rows[97].pattern, 2) << "row 98 runs A02 -> A03";
    EXPECT_EQ (rig.song().rows[96].pattern, 0);
}

TEST (SongPageMoves, KeysWithCtrlOrOnAnotherPageLeaveTheSongCursor)
{
    LongSongRig rig;
    const auto ctrl = juce::ModifierKeys (juce::ModifierKeys::ctrlModifier);
    rig.keys.tap (KeyPress::endKey, ctrl);
    EXPECT_EQ (rig.row(), 0) << "Ctrl+End is not the page's";

    rig.window.showPage (ui::project::Page::samples);
    rig.keys.tap (KeyPress::downKey);
    rig.keys.tap (KeyPress::endKey);
    rig.window.showPage (ui::project::Page::song);
    EXPECT_EQ (rig.row(), 0) << "the keys move the song cursor only while its page shows";

    rig.window.close();
    rig.keys.tap (KeyPress::downKey);
    // The hook opens the window again, so the cursor is read in the state a user would come back
    // to.
    rig.editor->getTopBar().getHooks().onProject();
    EXPECT_EQ (rig.row(), 0) << "nor while the window is closed";
}

TEST (SongPageMoves, TheWheelScrollsTheRowsWithoutEditingThem)
{
    LongSongRig rig;
    const auto before = rig.song();
    // The point is taken before the rows move and stays fixed on the screen, as a resting pointer
    // does.
    const auto overRow10 = rig.cellCentre (9, F::pattern);

    rig.page->wheel (overRow10, notches (-3.0f));
    EXPECT_TRUE (sameSong (rig.song(), before)) << "three notches over row 10 edit nothing";
    // Three notches of three rows each: 0 + 9.
    EXPECT_EQ (rig.first(), 9) << "they scroll three rows each";
    EXPECT_EQ (rig.row(), 0) << "the cursor stays on its row";
    // Rows 9 to 32 are in view now, so row 0 is above them.
    EXPECT_FALSE (rig.cursorShown());

    // A chosen cell that the scrolling brings under the pointer is not edited.
    rig.clickCell (20, F::pattern);
    const auto chosen = rig.cellCentre (20, F::pattern);
    rig.page->wheel (rig.cellCentre (17, F::pattern), notches (-1.0f));
    // One notch down moved the first row from 9 to 12, so the same point holds a row three further
    // on.
    ASSERT_EQ (rig.page->grid().cellAt (chosen)->row, 23);
    rig.page->wheel (rig.cellCentre (17, F::pattern), notches (1.0f));
    ASSERT_EQ (rig.page->grid().cellAt (chosen)->row, 20) << "row 21 is under the pointer again";
    // Forty notches ask for 120 rows. The first row stops at 99 - 24 = 75, and the pointer is on
    // the cell that was chosen before the rows scrolled.
    rig.page->wheel (chosen, notches (-40.0f));
    EXPECT_TRUE (sameSong (rig.song(), before)) << "a scrolling wheel edits no cell that passes under it";
    EXPECT_EQ (rig.first(), 75) << "it stops at the last rows";
    rig.page->wheel (rig.cellCentre (80, F::pattern), notches (-2.0f));
    EXPECT_TRUE (sameSong (rig.song(), before)) << "nor at the end of the song";
    rig.page->wheel (rig.cellCentre (80, F::pattern), notches (2.0f));
    // 75 - 2 * 3 = 69, which keeps row 80 in view for the click below.
    EXPECT_EQ (rig.first(), 69) << "the wheel turned up shows earlier rows";

    // A click chooses a cell: the wheel over it steps it, as the help line says.
    rig.clickCell (80, F::pattern);
    const auto clicked = rig.cellCentre (80, F::pattern);
    rig.page->wheel (clicked, notches (1.0f));
    EXPECT_EQ (rig.song().rows[80].pattern, 1) << "one notch, one step: A01 -> A02";
    EXPECT_EQ (rig.first(), 69) << "and the rows stay";
    // Moving the cursor by keys leaves the wheel to scrolling again.
    rig.keys.tap (KeyPress::downKey);
    rig.keys.tap (KeyPress::upKey);
    const auto edited = rig.song();
    rig.page->wheel (clicked, notches (1.0f));
    EXPECT_TRUE (sameSong (rig.song(), edited));
}

TEST (SongPageMoves, AScrollBarShowsWhereALongSongStands)
{
    LongSongRig rig;
    // This is a reference to the live bar, so the later checks see its changes, whereas the zone
    // is a copy taken while 24 rows are shown.
    const auto& bar = rig.page->scrollBar();
    const auto zone = rig.page->scrollZone();
    ASSERT_FALSE (zone.isEmpty());
    EXPECT_TRUE (bar.isVisible());
    EXPECT_EQ (bar.getBounds(), zone);
    EXPECT_EQ (bar.getRangeLimit(), juce::Range<double> (0.0, 99.0));
    // The bar counts in rows: its range is the first row shown and the row after the last one
    // shown.
    EXPECT_EQ (bar.getCurrentRange(), juce::Range<double> (0.0, 24.0));
    EXPECT_EQ (zone.getHeight(), 24 * ui::project::kSongLine) << "beside the rows shown";

    rig.keys.tap (KeyPress::endKey);
    EXPECT_EQ (bar.getCurrentRange(), juce::Range<double> (75.0, 99.0)) << "the bar follows the cursor";

    // Moving the bar scrolls the rows; the cursor stays on its row.
    const_cast<juce::ScrollBar&> (bar).setCurrentRangeStart (40.0, juce::sendNotificationSync);
    EXPECT_EQ (rig.first(), 40);
    EXPECT_EQ (rig.row(), 98);
    // Rows 40 to 63 are shown while the cursor is on row 98.
    EXPECT_FALSE (rig.cursorShown());
    rig.keys.tap (KeyPress::upKey);
    EXPECT_EQ (rig.row(), 97);
    EXPECT_TRUE (rig.cursorShown()) << "a key brings the rows back to the cursor";

    rig.window.showPage (ui::project::Page::project);
    EXPECT_FALSE (bar.isVisible()) << "only on the SONG page";
    rig.window.showPage (ui::project::Page::song);
    EXPECT_TRUE (bar.isVisible());

    // A song shortened elsewhere (the song window, a loaded preset) shows whole at the next tick.
    rig.setSong ({ patternRow (0), patternRow (1), kEndRow });
    rig.window.tick();
    EXPECT_FALSE (bar.isVisible());
    EXPECT_TRUE (rig.page->scrollZone().isEmpty());
    EXPECT_EQ (rig.page->grid().area, rig.window.layout().body) << "a short song keeps the whole width";
}

TEST (SongPageMoves, TheScrollBarSitsBesideTheRowsAtEveryEditorWidth)
{
    // This rig does not open the window or choose a page, so the test does both before it asks for
    // the page.
    SizedEditor rig;
    rig.processor.getSong().setSong (longSong());
    auto& window = rig.window;
    rig.editor->getTopBar().getHooks().onProject();
    window.showPage (ui::project::Page::song);
    // The cast is to a reference, so a page of another type throws here instead of giving a null
    // pointer.
    auto& page = dynamic_cast<ui::project::SongPage&> (window.pageContent (ui::project::Page::song));
    LinuxKeys keys { *rig.editor, rig.editor->getTopBar() };
    for (int width : kEditorWidths)
    {
        rig.resizeTo (width);
        // The End key of the previous width left the rows at the bottom; Home makes each width
        // start from the top.
        keys.tap (KeyPress::homeKey);
        const auto zone = page.scrollZone();
        // The grid is a snapshot of this width and this scroll position, so it is asked for again
        // after the End key.
        const auto grid = page.grid();
        const auto body = window.layout().body;
        EXPECT_TRUE (body.contains (zone)) << width << " " << zone.toString();
        EXPECT_FALSE (zone.isEmpty()) << width;
        for (int row = grid.first; row < grid.end(); ++row)
        {
            // The last track's box is the one nearest to the bar, so if it stays clear the other
            // boxes do too.
            EXPECT_LT (grid.muteBox (row, 15).getRight(), zone.getX()) << width << " row " << row;
            EXPECT_FALSE (grid.cell (row, F::mutes).intersects (zone)) << width << " row " << row;
        }
        keys.tap (KeyPress::endKey);
        EXPECT_TRUE (page.grid().shows (98)) << width;
        // The number of rows shown may differ between the sizes, so only the end of the range is
        // checked: 99 when the last row is in view.
        EXPECT_EQ (page.scrollBar().getCurrentRange().getEnd(), 99.0) << width;
    }
}

TEST (SongPageMoves, TheScrollBarIsDrawnInBothThemes)
{
    for (const bool dark : { true, false })
    {
        LongSongRig rig;
        // The theme is toggled only when it differs, so the test does not depend on the one the
        // window starts with.
        if (rig.window.theme().dark != dark)
            rig.window.toggleTheme();
        rig.keys.tap (KeyPress::endKey);
        const auto image = rig.window.createComponentSnapshot (rig.window.getLocalBounds(), true, 1.0f);
        const auto& theme = rig.window.theme();
        // Points are given in the page's own coordinates and mapped to the window, where the
        // snapshot was taken. Alpha is forced to opaque so that only the colour is compared.
        const auto pixel = [&] (juce::Point<int> p) {
            const auto w = rig.window.sheetToWindow ({ p.x, p.y, 1, 1 }).getPosition();
            return image.getPixelAt (w.x, w.y).withAlpha ((juce::uint8) 255);
        };
        const auto zone = rig.page->scrollZone();
        const auto& bar = rig.page->scrollBar();
        // The multiplication must come first, since 75 / 99 is 0 in whole numbers. With lines of
        // 22 pixels the bar is 528 high and the thumb starts at 528 * 75 / 99 = 400.
        const int thumbTop = zone.getY() + bar.getHeight() * 75 / 99;
        // Halfway between the thumb's top and the zone's bottom is inside the thumb, well away
        // from its edges.
        EXPECT_EQ (pixel ({ zone.getCentreX(), (thumbTop + zone.getBottom()) / 2 }), theme.ink) << dark << ": the thumb at the end";
        EXPECT_EQ (pixel ({ zone.getCentreX(), zone.getY() + 40 }), theme.background) << dark << ": the track above it";
        EXPECT_EQ (pixel ({ zone.getX(), zone.getY() + 40 }), theme.dim) << dark << ": the track's outline";
        // End moved the row only, so the cursor is still on the pattern field.
        const auto last = rig.page->grid().cell (98, F::pattern);
        EXPECT_EQ (pixel ({ last.getRight() - 3, last.getCentreY() }), theme.ink) << dark << ": the END row's cursor cell";
    }
}

namespace
{
// A wheel event as the X11 peer builds it for a notch (button 4 up, 5 down).
juce::MouseWheelDetails x11Notch (bool up)
{
    // The struct gives its fields no defaults, so each one is assigned before the event is used.
    juce::MouseWheelDetails d;
    d.deltaX = 0.0f;
    d.deltaY = up ? 50.0f / 256.0f : -50.0f / 256.0f;
    d.isReversed = false;
    d.isSmooth = false;
    d.isInertial = false;
    return d;
}

// The wheel turned at a point of the page, through the window as the framework delivers it.
void turnAt (SongPageRig& rig, juce::Point<int> point, const juce::MouseWheelDetails& d)
{
    // The window expects its own coordinates, so the page's point is mapped first. Unlike a direct
    // call to the page's wheel method, this path also covers the way the window hands the event
    // on.
    const auto at = rig.window.sheetToWindow ({ point.x, point.y, 1, 1 }).getPosition().toFloat();
    const juce::MouseEvent e (juce::Desktop::getInstance().getMainMouseSource(), at, {}, 0.0f, 0.0f, 0.0f, 0.0f, 0.0f,
                              &rig.window, &rig.window, juce::Time(), at, juce::Time(), 0, false);
    rig.window.mouseWheelMove (e, d);
}

// The x stays that of the press, so a drag is purely vertical. The press point goes along with
// each event because a drag is measured from it.
juce::MouseEvent barEvent (juce::ScrollBar& bar, float y, juce::Point<float> down, bool dragged)
{
    const juce::Point<float> at (down.x, y);
    return { juce::Desktop::getInstance().getMainMouseSource(), at, juce::ModifierKeys (juce::ModifierKeys::leftButtonModifier),
             1.0f, 0.0f, 0.0f, 0.0f, 0.0f, &bar, &bar, juce::Time(), down, juce::Time(), 1, dragged };
}

// Presses the bar at `y` (bar pixels), drags it by `by` pixels in steps of 10, and lets it go;
// the bar tells its listeners on the message loop, here after each step.
void dragBar (juce::ScrollBar& bar, int y, int by)
{
    const juce::Point<float> down ((float) bar.getWidth() / 2.0f, (float) y);
    bar.mouseDown (barEvent (bar, down.y, down, false));
    for (int moved = 10; moved <= by; moved += 10)
    {
        bar.mouseDrag (barEvent (bar, down.y + (float) moved, down, true));
        // A scroll bar posts its change as an asynchronous update and no message loop runs between
        // the steps; without this flush the rows would not follow during the drag.
        bar.handleUpdateNowIfNeeded();
    }
    bar.mouseUp (barEvent (bar, down.y + (float) by, down, true));
}
} // namespace

TEST (SongPageMoves, EachLinuxNotchScrollsThreeRowsOrStepsOneValue)
{
    LongSongRig rig;
    const auto pointer = rig.cellCentre (10, F::repetitions);
    juce::String scrolled, stepped;
    // The reader runs before and after the turn, and the size of the change is recorded without
    // its sign, so one record serves both directions.
    const auto turn = [&] (bool up, juce::String& record, auto read) {
        const int before = read();
        turnAt (rig, pointer, x11Notch (up));
        record << juce::String (std::abs (read() - before)) << " ";
    };
    const auto first = [&] { return rig.first(); };
    // Six notches down reach row 18 and six up return to row 0, so a lost or doubled notch shows
    // in the record or in the final position.
    for (const bool up : { false, false, false, false, false, false, true, true, true, true, true, true })
        turn (up, scrolled, first);
    EXPECT_EQ (scrolled, "3 3 3 3 3 3 3 3 3 3 3 3 ") << "rows scrolled by each notch down, then up";
    EXPECT_EQ (rig.first(), 0);
    EXPECT_EQ (rig.row(), 0) << "the wheel moves the rows shown, not the cursor";

    rig.clickCell (10, F::repetitions);
    const auto reps = [&] { return (int) rig.song().rows[10].repetitions; };
    // The pointer has not moved, but the click chose the cell under it, so the same notches now
    // step its value.
    for (const bool up : { true, true, true, true, true, true, false, false, false })
        turn (up, stepped, reps);
    EXPECT_EQ (stepped, "1 1 1 1 1 1 1 1 1 ") << "steps of the chosen cell's value by each notch up, then down";
    EXPECT_EQ (reps(), 4) << "x01, six up to x07, three down to x04";
    EXPECT_EQ (rig.first(), 0) << "stepping scrolls nothing";

    // Run down to the last rows: 25 notches of three rows, then the end.
    scrolled.clear();
    // Another cell than the chosen one, so the first notch scrolls and thereby ends the choice;
    // otherwise the notches would go on stepping the repetitions.
    const auto elsewhere = rig.cellCentre (12, F::pattern);
    for (int i = 0; i < 27; ++i)
    {
        const int before = rig.first();
        turnAt (rig, elsewhere, x11Notch (false));
        scrolled << juce::String (rig.first() - before);
    }
    // 25 * 3 = 75 is the last possible first row, so the two notches left over move nothing.
    EXPECT_EQ (scrolled, juce::String::repeatedString ("3", 25) + "00");
    EXPECT_EQ (rig.first(), 75);
}

TEST (SongPageMoves, WheelsOfOtherPlatformsAndTrackpadsScrollByTheirTravel)
{
    // The rows are the change of the first row shown: a negative delta leads to later rows, so its
    // count is positive.
    struct Case
    {
        const char* what;
        float delta;
        bool smooth;
        int events, rows;
    };
    // A Windows notch is 1.2 times a Linux one, about 0.234 against 0.195. Scaled by travel, two
    // would give 7.2 rows, but 6 are expected: a stepped wheel counts whole notches.
    constexpr float notch = 50.0f / 256.0f, windowsNotch = 120.0f / 512.0f;
    const Case cases[] = {
        { "Windows notches", -windowsNotch, false, 2, 6 },
        { "two Windows notches in one event", -2.0f * windowsNotch, false, 1, 6 },
        { "a fine-grained wheel, an eighth of a notch per event", -notch / 8.0f, false, 8, 3 },
        { "a trackpad, a sixth of a notch per event", -notch / 6.0f, true, 12, 6 },
        { "a trackpad moving up", notch / 6.0f, true, 12, -6 },
        { "a large trackpad sweep", -3.0f * notch, true, 1, 9 },
    };
    for (const auto& c : cases)
    {
        // A new rig for each case keeps a fraction of a notch left by one case out of the next.
        LongSongRig rig;
        // Ten notches lead to row 30, far enough from both ends (0 and 75) that no case is cut
        // short.
        rig.page->wheel (rig.cellCentre (5, F::pattern), notches (-10.0f)); // rows 30 on
        const auto pointer = rig.cellCentre (40, F::pattern);
        juce::MouseWheelDetails d {};
        d.deltaY = c.delta;
        d.isSmooth = c.smooth;
        // Parts of a notch must add up across events: eight eighths make one notch and three rows,
        // twelve sixths make two notches and six rows.
        for (int i = 0; i < c.events; ++i)
            rig.page->wheel (pointer, d);
        EXPECT_EQ (rig.first() - 30, c.rows) << c.what;
    }
}

TEST (SongPageMoves, AChosenCellStaysChosenUntilTheRowsScroll)
{
    // A song that fits the page: a stray notch over a neighbour scrolls nothing.
    SongPageRig rig;
    rig.setSong ({ patternRow (0, 1), patternRow (1, 5), kEndRow });
    rig.clickCell (0, F::repetitions);
    // The pointer is on a neighbour, so the notch is a scroll request, and with three rows in the
    // song there is nowhere to scroll.
    turnAt (rig, rig.cellCentre (1, F::repetitions), x11Notch (true));
    turnAt (rig, rig.cellCentre (1, F::offset), x11Notch (false));
    EXPECT_TRUE (rig.page->wheelSteps()) << "nothing scrolled: the chosen cell stays chosen";
    turnAt (rig, rig.cellCentre (0, F::repetitions), x11Notch (true));
    EXPECT_EQ (rig.song().rows[0].repetitions, 2) << "the wheel back over it steps it";
    EXPECT_EQ (rig.song().rows[1].repetitions, 5) << "and the neighbour was never stepped";

    // A long song at its last rows: a notch further down scrolls nothing either.
    LongSongRig longRig;
    longRig.keys.tap (KeyPress::endKey);
    longRig.clickCell (98, F::pattern);
    // Rows 75 to 98 are shown already, so the notch down is refused; the later notch up does
    // scroll, from 75 to 72, and ends the choice.
    turnAt (longRig, longRig.cellCentre (85, F::pattern), x11Notch (false));
    EXPECT_TRUE (longRig.page->wheelSteps());
    longRig.keys.tap (KeyPress::endKey);
    EXPECT_TRUE (longRig.page->wheelSteps()) << "a key that moves nothing keeps it chosen";
    turnAt (longRig, longRig.cellCentre (85, F::pattern), x11Notch (true));
    EXPECT_EQ (longRig.first(), 72);
    EXPECT_FALSE (longRig.page->wheelSteps()) << "rows that scroll end the choice";
}

TEST (SongPageMoves, DraggingTheScrollBarMovesTheRowsShownOnly)
{
    LongSongRig rig;
    // The click places both the row and the field that the drag must leave alone.
    rig.clickCell (5, F::repetitions);
    auto& bar = const_cast<juce::ScrollBar&> (rig.page->scrollBar());
    ASSERT_TRUE (bar.isVisible());
    // The press has to land on the thumb, since a press on the bare track would page the bar
    // instead of dragging it. Multiplying first keeps 12 / 99 from becoming 0.
    const int thumbMiddle = bar.getHeight() * 12 / 99; // the thumb covers rows 0 to 23 of 99
    dragBar (bar, thumbMiddle, 200);
    EXPECT_GT (rig.first(), 20) << "the rows followed the drag";
    // The drag can ask for a fraction of a row; the bar must end on the whole row that is shown.
    EXPECT_EQ (bar.getCurrentRangeStart(), (double) rig.first());
    EXPECT_EQ (rig.row(), 5) << "the cursor stayed on its row";
    EXPECT_EQ (rig.page->cursor().field, F::repetitions);
    EXPECT_FALSE (rig.cursorShown());
    // A copy from before the press, so the step is checked against the old value while the cursor
    // cell is still out of view.
    const auto song = rig.song();
    rig.press ("plus");
    EXPECT_EQ (rig.song().rows[5].repetitions, song.rows[5].repetitions + 1) << "+ steps the cursor cell";
    EXPECT_TRUE (rig.cursorShown()) << "and brings the rows back to it";
}
