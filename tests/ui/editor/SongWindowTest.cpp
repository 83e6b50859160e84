// The LCD's song window on a real processor: what a row shows, the six rows
// around the cursor, the cursor's column on rows of other kinds, the keys, the
// row menu, presses on the cells and playing from a row.
#include "EditorTestAccess.h"
#include "MenuText.h"
#include "ui/editor/SongRowMenu.h"
#include "ui/editor/SongRowView.h"

#include <gtest/gtest.h>

using namespace tarvo;
using tarvo::test::EditorRig;
using tarvo::ui::panel::EditorTestAccess;
using tarvo::ui::lcdwindow::Ink;
using tarvo::ui::lcdwindow::Mark;
using F = tarvo::seq::SongField;

namespace
{
const auto kLeft = juce::ModifierKeys (juce::ModifierKeys::leftButtonModifier);

// Fields not set here keep the row's defaults, which the window shows as x01, +00, L--, --- and no
// mutes.
seq::SongRow pat (int pattern)
{
    seq::SongRow r;
    r.pattern = (int16_t) pattern;
    return r;
}

// The target is a row index from zero, so jump (2) is shown as ">03". Zero repetitions means
// endless and is shown as INF.
seq::SongRow jump (int target, int repetitions = 1)
{
    seq::SongRow r;
    r.pattern = seq::kSongJump;
    r.target = (uint8_t) target;
    r.repetitions = (uint8_t) repetitions;
    return r;
}

// A row left at its defaults is the END row. The song lists in these tests close with it.
const seq::SongRow kEnd {};

// The count includes the END row. Nothing here checks the length, so a list must fit in the song's
// row array; the longest one used is the 99 rows of patternRows (98).
seq::Song songOf (std::vector<seq::SongRow> rows)
{
    seq::Song s;
    s.count = (int) rows.size();
    std::copy (rows.begin(), rows.end(), s.rows);
    return s;
}

// n pattern rows then END.
std::vector<seq::SongRow> patternRows (int n)
{
    std::vector<seq::SongRow> rows;
    // Each row's pattern number equals its index, so after an insert or a delete the pattern
    // number tells which row has moved where.
    for (int i = 0; i < n; ++i)
        rows.push_back (pat (i));
    rows.push_back (kEnd);
    return rows;
}

// Matches the whole text, padding included. The result points into the given vector, so a caller
// that reads the mark must keep the vector in a local; a temporary will do only for a comparison
// with nullptr in the same expression.
const Mark* findText (const std::vector<Mark>& marks, const juce::String& text)
{
    for (const auto& m : marks)
        if (m.kind == Mark::Kind::text && m.text == text)
            return &m;
    return nullptr;
}

// GoogleTest builds a new fixture for each test, so a test that sets no song starts from one END
// row with the cursor at row 0.
class SongWindow : public ::testing::Test
{
protected:
    // The rig must stay the first member: members are initialised in order of declaration, and the
    // references and the access object below are all taken from it.
    EditorRig rig;
    TarvoAudioProcessor& p = rig.processor;
    ui::panel::SkinEditor& e = *rig.editor;
    EditorTestAccess access { e };
    ui::panel::SongWindow& win = e.parts().lcd().song();

    // The window has to be open before a test presses on it, since a closed one refuses presses.
    SongWindow() { access.windows().setSongOpen (true); }

    void setSong (std::vector<seq::SongRow> rows) { p.getSong().setSong (songOf (std::move (rows))); }
    seq::Song song() { return p.getSong().song(); }

    // The rows whose number cell was drawn last.
    std::vector<int> shownRows() const
    {
        // The row number is a cell of its own with column -1, and a row's fields start at column
        // 0. The cells come from the last paint, so call paintSong() first.
        std::vector<int> rows;
        for (const auto& c : win.cells())
            if (c.column < 0)
                rows.push_back (c.row);
        return rows;
    }

    // What the window draws, recorded without a graphics context.
    std::vector<Mark> paintSong()
    {
        // Besides returning the marks, painting renews the cells that shownRows() and cellZone()
        // read, so some tests call this and drop the result.
        ui::lcdwindow::Layout layout (EditorTestAccess::windowZone());
        win.paint (layout);
        return layout.marks();
    }

    // Only the height and the buttons vary. The cell that is hit is chosen by the separate point
    // given to press(), while this event's y becomes the height from which a drag is measured.
    juce::MouseEvent event (float y, juce::ModifierKeys mods = kLeft)
    {
        const auto now = juce::Time::getCurrentTime();
        const juce::Point<float> pos (10.0f, y);
        return { juce::Desktop::getInstance().getMainMouseSource(), pos, mods, 1.0f, 0.0f, 0.0f, 0.0f, 0.0f, &e, &e,
                 now, pos, now, 1, false };
    }
};
} // namespace

TEST (SongRowView, CellsAndColumnsOfEachKindOfRow)
{
    // Expected as x03 and +02. The mute mask 0b101 has two bits set, and the cell shows that
    // number of tracks, M2, not the mask.
    auto first = pat (0);
    first.repetitions = 3;
    first.offset = 2;
    first.mutes = 0b101;
    auto last = pat (17);
    last.length = 16;
    last.tempo = 128;
    last.mutes = 1;
    // What a jump is called depends on where it points: row 1 to row 0 goes back and is a LOOP,
    // row 2 to itself is a HALT, row 3 to row 4 goes forward and is a JUMP. Only the LOOP has a
    // repetitions cell.
    const auto s = songOf ({ first, jump (0, 0), jump (2), jump (4), last, kEnd });

    struct Case
    {
        int row;
        juce::StringArray cells;
        std::vector<F> columns;
    };
    // Cells and columns must agree in number and order, because a column index is turned into a
    // field through the same row. Row 40 lies past the six rows of the song and reads as END.
    const Case cases[] = {
        { 0, { PatternBank::patternName (0), "x03", "+02", "L--", "---", "M2" },
          { F::pattern, F::repetitions, F::offset, F::length, F::tempo, F::mutes } },
        { 1, { "LOOP", ">01", "INF" }, { F::pattern, F::target, F::repetitions } },
        { 2, { "HALT", ">03" }, { F::pattern, F::target } },
        { 3, { "JUMP", ">05" }, { F::pattern, F::target } },
        { 4, { PatternBank::patternName (17), "x01", "+00", "L16", "128", "M1" },
          { F::pattern, F::repetitions, F::offset, F::length, F::tempo, F::mutes } },
        { 5, { "END" }, { F::pattern } },
        { 40, { "END" }, { F::pattern } },
    };
    for (const auto& c : cases)
    {
        EXPECT_EQ (ui::song::cells (s, c.row), c.cells) << c.row;
        EXPECT_EQ (ui::song::columns (s, c.row), c.columns) << c.row;
    }
    // Column 2 is the offset on a pattern row but the repetitions on a loop row. A column past the
    // end, such as 99, gives the row's last field.
    EXPECT_EQ (ui::song::fieldAt (s, 0, 2), F::offset);
    EXPECT_EQ (ui::song::fieldAt (s, 0, 99), F::mutes);
    EXPECT_EQ (ui::song::fieldAt (s, 1, 2), F::repetitions);
    EXPECT_STREQ (ui::song::columnName (F::target), "TARGET");
}

TEST_F (SongWindow, TenRowsWithTheCursorOnTheLastShowRowsFourToNine)
{
    // Ten rows, 0 to 9. Twelve presses are three more than the nine needed to reach the last row,
    // so the stop at the end is tested too.
    setSong (patternRows (9));
    for (int i = 0; i < 12; ++i)
        win.key ("downBtn");
    EXPECT_EQ (win.row(), 9) << "the cursor stops on the last row";
    // Six rows fit, so with row 9 at the bottom the first one shown is 9 - 5 = 4.
    EXPECT_EQ (win.top(), 4);

    const auto marks = paintSong();
    EXPECT_EQ (shownRows(), (std::vector<int> { 4, 5, 6, 7, 8, 9 }));
    // The title gives the cursor's row counted from one, then the number of rows with END
    // included.
    const auto* title = findText (marks, "SONG 10/10");
    ASSERT_NE (title, nullptr);
    EXPECT_EQ (title->ink, Ink::glass);
    EXPECT_NE (findText (marks, "STOP"), nullptr);
    EXPECT_NE (findText (marks, "PAT"), nullptr) << "the cursor's column";
    // Row numbers are padded to three characters, and the blank is part of the text to match. "
    // 10" is row index 9, " 05" is index 4, the top row, and " 04" is index 3, just above it.
    ASSERT_NE (findText (marks, " 10"), nullptr);
    EXPECT_EQ (findText (marks, " 10")->ink, Ink::glass) << "the cursor row is inverted";
    EXPECT_EQ (findText (marks, " 05")->ink, Ink::bright);
    EXPECT_EQ (findText (marks, " 04"), nullptr);
    EXPECT_NE (findText (marks, "CLICK cell  DRAG/WHEEL value  RIGHT-CLICK row  ENTER play  EXIT"), nullptr);

    // Five presses go from row 9 to row 4, the upper edge of the rows shown, so nothing scrolls.
    // The sixth reaches row 3 and takes the top along.
    for (int i = 0; i < 5; ++i)
        win.key ("upBtn");
    EXPECT_EQ (win.row(), 4);
    EXPECT_EQ (win.top(), 4) << "no scroll while the cursor stays in the rows shown";
    win.key ("upBtn");
    EXPECT_EQ (win.top(), 3);
}

TEST_F (SongWindow, TheCursorColumnIsClampedToTheRowItLandsOn)
{
    // The three kinds of row have different widths: six columns on a pattern row, two on the
    // forward jump and one on END.
    setSong ({ pat (0), jump (3), pat (1), kEnd });
    win.setCursor (0, 5);
    EXPECT_EQ (win.field(), F::mutes);
    win.key ("downBtn");
    EXPECT_EQ (win.column(), 1) << "the jump row's last column";
    EXPECT_EQ (win.field(), F::target);
    // Column 1 is already the last of the jump row, so the right key has nowhere to go and does
    // not wrap.
    win.key ("rightBtn");
    EXPECT_EQ (win.column(), 1);

    // From column 5 the cursor drops straight to column 0, the only one an END row has.
    win.setCursor (2, 5);
    win.key ("downBtn");
    EXPECT_EQ (win.row(), 3);
    EXPECT_EQ (win.field(), F::pattern);

    // The cursor's cell gets the outline, 2 units left of the cell.
    win.setCursor (0, 2);
    const auto marks = paintSong();
    // Rows 0 and 2 both draw "+00" and findText returns the first. Only the horizontal position is
    // compared.
    const auto* offset = findText (marks, "+00");
    ASSERT_NE (offset, nullptr);
    const auto outline = std::find_if (marks.begin(), marks.end(), [] (const Mark& m) { return m.kind == Mark::Kind::outline; });
    ASSERT_NE (outline, marks.end());
    EXPECT_FLOAT_EQ (outline->box.getX(), offset->box.getX() - 2.0f);
    EXPECT_EQ (outline->ink, Ink::glass);
    EXPECT_NE (findText (marks, "OFFSET"), nullptr);
    const auto last = win.cells().back();
    EXPECT_EQ (last.row, 3);
    // Row 0 puts its number cell at index 0 and its six fields at 1 to 6, so index 6 is the mutes
    // cell.
    EXPECT_FLOAT_EQ (win.cells()[6].zone.getRight(), EditorTestAccess::windowZone().getRight())
        << "the last column's zone reaches the window's edge";
}

TEST_F (SongWindow, FunctionWithDownInsertsAndWithUpRemoves)
{
    win.key ("upBtn");
    win.key ("downBtn");
    EXPECT_EQ (win.row(), 0) << "one END row";

    // The latch serves one key press, as the check after the key shows, so it has to be set again
    // before each of the presses below.
    access.press().setFunctionLatch (true);
    win.key ("downBtn");
    EXPECT_FALSE (access.press().functionLatch());
    ASSERT_EQ (song().count, 2);
    // The new row takes the pattern that is current in the bank, and END moves down to row 1.
    EXPECT_EQ (song().rows[0].pattern, p.getPatterns().currentIndex()) << "a pattern row in front of END";
    EXPECT_EQ (e.messageText(), juce::String ("ROW 01 INSERTED"));
    EXPECT_EQ (e.messageTicksLeft(), 15 + 4 * 4 + 15) << "its 15 characters scroll through the line, longer than 40 ticks";

    access.press().setFunctionLatch (true);
    win.key ("upBtn");
    EXPECT_EQ (song().count, 1);
    EXPECT_EQ (e.messageText(), juce::String ("ROW 01 REMOVED"));
    access.press().setFunctionLatch (true);
    // Only END is left, so this removal is refused and the count stays at 1.
    win.key ("upBtn");
    EXPECT_EQ (e.messageText(), juce::String ("LAST ROW STAYS"));
    EXPECT_NE (findText (paintSong(), "LAST ROW STAYS"), nullptr) << "the message takes the bottom line";
}

TEST_F (SongWindow, RowMenuEntriesFollowTheSong)
{
    // In the expected text "#" marks a title, ">" a submenu, "(off)" a disabled item and "*" a
    // ticked one. The only row is END, so Delete is off and there is no Mutes submenu.
    EXPECT_EQ (tarvo::test::menuText (win.rowMenu (0)),
               "# ROW 01\n600 Insert above\n601 Insert below\n603 Delete (off)");

    auto muted = pat (0);
    // Bit 1 stands for track 2, so the tick is expected on the second line of the submenu.
    muted.mutes = 0b10;
    setSong ({ muted, kEnd });
    // Kept in a local so that the menu outlives the submenu pointer used in the statements below.
    const auto menu = win.rowMenu (0);
    EXPECT_TRUE (tarvo::test::menuText (menu).endsWith ("603 Delete\n---\n> Mutes"));
    const auto* mutes = tarvo::test::subMenu (menu, "Mutes");
    ASSERT_NE (mutes, nullptr);
    const auto lines = juce::StringArray::fromLines (tarvo::test::menuText (*mutes));
    ASSERT_EQ (lines.size(), 16);
    EXPECT_EQ (lines[0], "610 1  BD");
    EXPECT_EQ (lines[1], "611 2  SD *");
    // Mute items are numbered 610 plus the track index, so track 16 is 610 + 15 = 625.
    EXPECT_EQ (lines[15], "625 16  P4");

    // 98 pattern rows and END make 99 rows, at which both inserts are switched off.
    setSong (patternRows (98));
    EXPECT_TRUE (tarvo::test::menuText (win.rowMenu (3)).startsWith ("# ROW 04\n600 Insert above (off)\n601 Insert below (off)"));
}

TEST_F (SongWindow, InsertBelowMovesTheCursorUnderTheCopy)
{
    setSong (patternRows (9));
    // Row 3 is copied to row 4 and the cursor goes to the copy. The message names the row that was
    // chosen, index 3, as ROW 04.
    win.applyMenu (ui::SongRowMenu::kInsertBelow, 3);
    EXPECT_EQ (win.row(), 4);
    ASSERT_EQ (song().count, 11);
    EXPECT_EQ (song().rows[3].pattern, 3);
    EXPECT_EQ (song().rows[4].pattern, 3);
    EXPECT_EQ (e.messageText(), juce::String ("ROW 04 INSERTED"));
    EXPECT_EQ (e.messageTicksLeft(), 15 + 4 * 4 + 15) << "its 15 characters scroll through the line, longer than 45 ticks";

    // The copy now takes index 3 itself, so the cursor stands on 3 and the song has 12 rows.
    win.applyMenu (ui::SongRowMenu::kInsertAbove, 3);
    EXPECT_EQ (win.row(), 3);
    // Offset 2 from the first mute item is track 3, which is bit 2 of the mask, 0b100.
    win.applyMenu (ui::SongRowMenu::kFirstMute + 2, 0);
    EXPECT_EQ (song().rows[0].mutes, 0b100);
    EXPECT_EQ (e.messageText(), juce::String ("TRACK 3 MUTED ON ROW 01"));
    win.applyMenu (ui::SongRowMenu::kDelete, 0);
    // Ten rows, two inserts and one delete leave 11. Pattern 1 has moved up to row 0.
    EXPECT_EQ (song().count, 11);
    EXPECT_EQ (song().rows[0].pattern, 1);
    EXPECT_EQ (win.row(), 0);
    win.applyMenu (42, 2);
    EXPECT_EQ (win.row(), 0) << "a choice of no item does nothing";
}

TEST_F (SongWindow, APressOnACellMovesTheCursorThereAndStartsItsDrag)
{
    setSong ({ pat (0), jump (0, 0), kEnd });
    // cellZone() answers from the last paint, so the rows must be drawn before a zone is asked
    // for.
    paintSong();
    const auto zone = win.cellZone (1, 2);
    ASSERT_FALSE (zone.isEmpty());
    // Row 1 is a loop, where column 2 is the repetitions. The drag height, 120, comes from the
    // event and not from the cell's centre.
    EXPECT_TRUE (win.press (event (120.0f), zone.getCentre()));
    EXPECT_EQ (win.row(), 1);
    EXPECT_EQ (win.field(), F::repetitions);
    EXPECT_TRUE (e.parts().inputs().windowSteps().songDragging());
    EXPECT_EQ (e.parts().inputs().windowSteps().songPressHeight(), 120);

    // Ends the first drag, so that the check after the next press shows what that press did.
    e.parts().inputs().windowSteps().endDrags();
    EXPECT_TRUE (win.press (event (90.0f), win.cellZone (0, -1).getCentre()));
    EXPECT_EQ (win.row(), 0);
    EXPECT_FALSE (e.parts().inputs().windowSteps().songDragging()) << "the row number has no field to drag";

    EXPECT_FALSE (win.press (event (90.0f), { 5.0f, 5.0f }));
    // The zone was a valid target while the window was open, so the refusal below is due to the
    // closed window alone.
    access.windows().setSongOpen (false);
    EXPECT_FALSE (win.press (event (90.0f), zone.getCentre())) << "a closed window takes no press";
}

TEST_F (SongWindow, AContextClickOnACellShowsItsRowMenuAndAChoiceAppliesIt)
{
    setSong ({ pat (0), pat (1), pat (2), kEnd });
    std::vector<EditorTestAccess::ShownMenu> menus;
    // Must come before the press: from here on the menus are collected in the vector, where the
    // test can read them and make a choice.
    access.catchMenus (menus);
    paintSong();
    const auto right = juce::ModifierKeys (juce::ModifierKeys::rightButtonModifier);
    EXPECT_TRUE (win.press (event (90.0f, right), win.cellZone (1, 0).getCentre()));
    ASSERT_EQ (menus.size(), 1u);
    EXPECT_EQ (menus[0].target.menu, "song");
    EXPECT_EQ (menus[0].target.index, 1);
    EXPECT_FALSE (e.parts().inputs().windowSteps().songDragging()) << "a context click starts no drag";
    const int rows = song().count;
    // The menu was opened for row 1, and the choice is carried out by the callback kept with it.
    menus[0].choose (ui::SongRowMenu::kDelete);
    EXPECT_EQ (song().count, rows - 1) << "the choice applies to the clicked row";
}

TEST_F (SongWindow, PlayingARowTheSongRefusesLeavesNoLinkedStart)
{
    // With the link on, a successful start leaves a start request behind. That makes the zero
    // after the refused start meaningful.
    ASSERT_TRUE (p.getLinks().setInstanceLink (true));
    setSong ({ pat (0), pat (1), kEnd });
    win.setCursor (1, win.column());
    // Makes the sequencer refuse the song, so the enter key must report the failure and leave
    // neither a playing song nor a start request.
    p.getSequencer().refuseHandOversForTest (true);
    win.key ("enterBtn");
    EXPECT_EQ (e.messageText(), juce::String ("SONG NOT STARTED -- TRY AGAIN"));
    EXPECT_FALSE (p.getSong().playing());
    EXPECT_EQ (p.getSequencer().startRequestNs.load(), 0) << "no start request with nothing playing";

    // The same key on the same row now succeeds, which shows that the refusal left nothing behind
    // that blocks a later start.
    p.getSequencer().refuseHandOversForTest (false);
    win.key ("enterBtn");
    EXPECT_EQ (e.messageText(), juce::String ("SONG ROW 02"));
    EXPECT_EQ (e.messageTicksLeft(), 45);
    EXPECT_TRUE (p.getSong().playing());
    EXPECT_NE (p.getSequencer().startRequestNs.load(), 0) << "a linked start once the song plays";
    EXPECT_NE (findText (paintSong(), "PLAY 02"), nullptr);
}
