// The LCD's song window: six song rows around a cursor on one field of one row.
#include "ui/editor/SongWindow.h"

#include "ui/editor/SongRowMenu.h"
#include "ui/editor/SongRowView.h"

#include <algorithm>

namespace tarvo::ui::panel
{
namespace
{
using lcdwindow::Ink;
using lcdwindow::Place;

constexpr int kShownRows = 6;
constexpr int kMessageTicks = 45;
constexpr int kEditTicks = 40;
constexpr float kTopBand = 15.68f;
// Shares of the window's width that add up to 1: the song position, the column name and the play
// status stand side by side.
constexpr float kTabShare = 0.4f, kStatusShare = 0.27f, kColumnNameShare = 0.33f;
constexpr float kRowNumberShare = 0.13f;
// Indexed by cell number, with 0 standing for the row number. The seven shares add up to 1, so a
// pattern row with its six fields fills the width.
constexpr float kCellShares[] = { 0.13f, 0.17f, 0.14f, 0.14f, 0.14f, 0.14f, 0.14f };
constexpr float kCellText = 12.5f;
constexpr float kCursorThickness = 1.5f;
const char* const kHint = "CLICK cell  DRAG/WHEEL value  RIGHT-CLICK row  ENTER play  EXIT";

int columnCount (const seq::Song& song, int row) { return (int) song::columns (song, row).size(); }
} // namespace

// Keeps references only, so everything passed in must outlive the window.
SongWindow::SongWindow (SongPlayback& playbackIn, SongEditing& editingIn, Transport& transportIn, PatternBank& patternsIn,
                        PressState& pressesIn, WindowState& windowsIn, PanelView& viewIn, juce::LookAndFeel& menuLookIn,
                        const palette::LcdColours& coloursIn, const LcdRenderer& fontsIn)
    : playback (playbackIn), editing (editingIn), transport (transportIn), patterns (patternsIn), presses (pressesIn),
      windows (windowsIn), view (viewIn), menuLook (menuLookIn), colours (coloursIn), fonts (fontsIn)
{
}

// Must be called before the first press: calling an empty std::function throws.
void SongWindow::setLinks (Links l) { links = std::move (l); }

void SongWindow::setCursor (int row, int column) noexcept
{
    cursorRow = row;
    cursorColumn = column;
}

// fieldAt clamps the column itself, so this holds even between setCursor and the next move.
seq::SongField SongWindow::field() const { return song::fieldAt (playback.song(), cursorRow, cursorColumn); }

void SongWindow::move (int rows)
{
    const auto& song = playback.song();
    // At least 1, so that an empty song still gives the clamp a valid range and the cursor rests
    // on row 0.
    const int n = std::max (1, (int) song.count);
    cursorRow = std::clamp (cursorRow + rows, 0, n - 1);
    // The first row shown may lie at most five above the cursor and never below it, and it stops
    // where the last six rows fill the window. With 10 rows, top 0 and the cursor moved to row 7,
    // the range is 2 to 4, so top becomes 2 and rows 2 to 7 show.
    topRow = std::clamp (topRow, std::max (0, cursorRow - (kShownRows - 1)), std::max (0, std::min (n - kShownRows, cursorRow)));
    // Comes after the row is settled, since the number of columns depends on it: column 5 of a
    // pattern row becomes 2 on a LOOP row.
    cursorColumn = std::clamp (cursorColumn, 0, columnCount (song, cursorRow) - 1);
}

void SongWindow::insertRemove (bool insert)
{
    view.showMessage (insert ? editing.insertRow (cursorRow) : editing.removeRow (cursorRow), kEditTicks);
    // A removal can leave the cursor past the last row; this brings it back.
    move (0);
}

void SongWindow::playRow() { view.showMessage (transport.playSongFrom (cursorRow), kMessageTicks); }

void SongWindow::key (const juce::String& key)
{
    const bool up = key == "upBtn", down = key == "downBtn";
    if ((up || down) && presses.functionLatch())
    {
        // The latch serves one press: the next UP or DOWN moves the cursor again.
        presses.setFunctionLatch (false);
        insertRemove (down);
    }
    else if (up || down)
        move (up ? -1 : 1);
    else if (key == "leftBtn" || key == "rightBtn")
        cursorColumn = std::clamp (cursorColumn + (key == "leftBtn" ? -1 : 1), 0, columnCount (playback.song(), cursorRow) - 1);
    else if (key == "enterBtn")
        playRow();
    else
        return;
    // Reached only by the keys handled above; any other key returns without a repaint.
    view.repaintAll();
}

SongWindow::Cell SongWindow::cellAt (juce::Point<float> p) const
{
    // The recorded cells are those of the last drawing and may remain after the window closes, so
    // the open state has to be asked first.
    if (windows.songOpen())
        if (const auto cell = cellUnder (p))
            return *cell;
    return {};
}

std::optional<SongWindow::Cell> SongWindow::cellUnder (juce::Point<float> p) const
{
    for (const auto& cell : drawnCells)
        if (cell.zone.contains (p))
            return cell;
    return std::nullopt;
}

juce::Rectangle<float> SongWindow::cellZone (int row, int column) const
{
    for (const auto& cell : drawnCells)
        if (cell.row == row && cell.column == column)
            return cell.zone;
    return {};
}

bool SongWindow::press (const juce::MouseEvent& e, juce::Point<float> p)
{
    const auto cell = cellAt (p);
    if (cell.row < 0)
        return false;
    cursorRow = cell.row;
    // The row number is recorded with column -1: pressing it changes the row and keeps the
    // cursor's column.
    if (cell.column >= 0)
        cursorColumn = cell.column;
    // The kept column may not exist on the new row, so it is fitted before the drag or menu
    // starts.
    move (0);
    if (e.mods.isPopupMenu())
        showRowMenu (cell.row);
    else
        links.startDrag (cell.column >= 0, e.y);
    view.repaintAll();
    return true;
}

juce::PopupMenu SongWindow::rowMenu (int row)
{
    auto menu = SongRowMenu::build (playback.song(), row, &menuLook);
    // build gives the look to the submenu alone; the menu itself gets it here.
    menu.setLookAndFeel (&menuLook);
    return menu;
}

void SongWindow::applyMenu (int choice, int row)
{
    const auto outcome = SongRowMenu::apply (choice, row, editing);
    if (! outcome.done)
        return;
    view.showMessage (outcome.message, kMessageTicks);
    // The outcome's row is not yet fitted to the song. Deleting row 7 of rows 0 to 7 gives cursor
    // row 7, which move (0) turns into 6.
    cursorRow = outcome.cursorRow;
    move (0);
    view.repaintAll();
}

void SongWindow::showRowMenu (int row)
{
    // The callback holds this window and the row pressed, so the window must live until the menu
    // answers, and the choice applies to that row wherever the cursor is by then.
    links.showRowMenu (row, rowMenu (row), [this, row] (int result) { applyMenu (result, row); });
}

void SongWindow::draw (juce::Graphics& g, juce::Rectangle<float> zone)
{
    lcdwindow::Layout layout (zone);
    paint (layout);
    layout.paint (g, colours, fonts);
}

void SongWindow::paint (lcdwindow::Layout& layout)
{
    // Cells are recorded afresh by each drawing, so hit tests match the rows last laid out.
    drawnCells.clear();
    // The song may have been edited elsewhere since the last drawing; the cursor and the first row
    // are fitted before anything reads them.
    move (0);
    paintTopBand (layout);
    const auto body = layout.body();
    // A sixth of the body even when the song has fewer rows, so a short song leaves the lower part
    // empty.
    const float rowHeight = body.body.getHeight() / (float) kShownRows;
    // Taken once, so every row of a drawing sees the same blink phase.
    const bool blinkMark = playback.playing() && patterns.blinkOn();
    for (int i = 0; i < kShownRows && topRow + i < playback.song().count; ++i)
        paintRow (layout, topRow + i, rowHeight, blinkMark);
    layout.message (body.bottomLine, view.message(), kHint);
}

void SongWindow::paintTopBand (lcdwindow::Layout& layout)
{
    const auto& song = playback.song();
    const auto win = layout.window();
    const float x = win.getX(), w = win.getWidth();
    const auto top = layout.take (std::min (win.getHeight(), kTopBand));
    const float bh = top.getHeight();
    layout.fill ({ x, top.getY(), kTabShare * w, bh }, Ink::bright);
    layout.text ({ x + 3, top.getY(), std::max (0.0f, kTabShare * w - 6), bh },
                 "SONG " + song::pad2 (cursorRow + 1) + "/" + song::pad2 (song.count), 13, Ink::glass, Place::left);
    const float rx = x + kTabShare * w;
    // The row shown here is the one playing, not the one under the editing cursor.
    layout.text ({ x + w - kStatusShare * w, top.getY(), kStatusShare * w, bh },
                 playback.playing() ? "PLAY " + song::pad2 (playback.cursor().row + 1) : juce::String ("STOP"), 12,
                 Ink::bright, Place::right);
    layout.text ({ rx, top.getY(), kColumnNameShare * w, bh }, song::columnName (field()), 11, Ink::bright, Place::centre);
}

void SongWindow::paintRow (lcdwindow::Layout& layout, int r, float rowHeight, bool blinkMark)
{
    const auto& song = playback.song();
    const auto win = layout.window();
    const float x = win.getX(), w = win.getWidth();
    const auto band = layout.take (rowHeight);
    const bool cursorOnRow = r == cursorRow;
    // The cursor's row is inverted: a bright band with its text in the glass colour.
    if (cursorOnRow)
        layout.fill (band, Ink::bright);
    const auto colour = cursorOnRow ? Ink::glass : Ink::bright;
    const juce::Rectangle<float> number (x, band.getY(), kRowNumberShare * w, band.getHeight());
    const bool mark = blinkMark && r == playback.cursor().row;
    layout.text (number, (mark ? ">" : " ") + song::pad2 (r + 1), kCellText, colour, Place::left);
    // Column -1 marks the row number as a place that selects the row but has no field to drag.
    record ({ r, -1, number });

    const auto texts = song::cells (song, r);
    const int columns = columnCount (song, r);
    const int cursorCell = std::clamp (cursorColumn, 0, columns - 1);
    float cx = x + kRowNumberShare * w;
    for (int k = 1; k <= texts.size(); ++k)
    {
        // The index stops at 6, the last entry of kCellShares.
        const float cw = w * kCellShares[std::min (k, 6)];
        const juce::Rectangle<float> cell (cx, band.getY(), cw, band.getHeight());
        layout.text (cell, texts[k - 1], kCellText, colour, Place::left);
        // The last column's hit zone runs to the window's right edge. On a JUMP row the second
        // cell starts at 0.30 of the width and would end at 0.44; its zone reaches 1.0, so a press
        // on the blank part still hits the target.
        if (k <= columns)
            record ({ r, k - 1, k == columns ? cell.withRight (x + w) : cell });
        // Drawn in the glass colour because the row beneath is already filled bright.
        if (cursorOnRow && k - 1 == cursorCell)
            layout.outline ({ cx - 2, band.getY() + 2, cw + 2, std::max (0.0f, band.getHeight() - 4) }, Ink::glass,
                            kCursorThickness);
        cx += cw;
    }
}
} // namespace tarvo::ui::panel
