// The LCD's song window: six song rows around a cursor on one field of one row.
#include "ui/editor/SkinEditor.h"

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
constexpr float kTabShare = 0.4f, kStatusShare = 0.27f, kColumnNameShare = 0.33f;
constexpr float kRowNumberShare = 0.13f;
constexpr float kCellShares[] = { 0.13f, 0.17f, 0.14f, 0.14f, 0.14f, 0.14f, 0.14f };
constexpr float kCellText = 12.5f;
constexpr float kCursorThickness = 1.5f;
const char* const kHint = "CLICK cell  DRAG/WHEEL value  RIGHT-CLICK row  ENTER play  EXIT";

int columnCount (const seq::Song& song, int row) { return (int) song::columns (song, row).size(); }
} // namespace

seq::SongField SkinEditor::songColumn() const
{
    return song::fieldAt (processor.getSong().song(), songRow, songCol);
}

void SkinEditor::songMove (int rows)
{
    const auto& song = processor.getSong().song();
    const int n = std::max (1, (int) song.count);
    songRow = std::clamp (songRow + rows, 0, n - 1);
    songTop = std::clamp (songTop, std::max (0, songRow - (kShownRows - 1)), std::max (0, std::min (n - kShownRows, songRow)));
    songCol = std::clamp (songCol, 0, columnCount (song, songRow) - 1);
}

void SkinEditor::songInsertRemove (bool insert)
{
    auto& editing = processor.getSongEditing();
    showMessage (insert ? editing.insertRow (songRow) : editing.removeRow (songRow), kEditTicks);
    songMove (0);
}

void SkinEditor::playSongRow()
{
    showMessage (processor.getTransport().playSongFrom (songRow), kMessageTicks);
}

void SkinEditor::songWindowKey (const juce::String& key)
{
    const bool up = key == "upBtn", down = key == "downBtn";
    if ((up || down) && pressState.functionLatch())
    {
        pressState.setFunctionLatch (false);
        songInsertRemove (down);
    }
    else if (up || down)
        songMove (up ? -1 : 1);
    else if (key == "leftBtn" || key == "rightBtn")
        songCol = std::clamp (songCol + (key == "leftBtn" ? -1 : 1), 0,
                              columnCount (processor.getSong().song(), songRow) - 1);
    else if (key == "enterBtn")
        playSongRow();
    else
        return;
    repaint();
}

SkinEditor::SongCell SkinEditor::songCellAt (juce::Point<float> p) const
{
    if (windowState.songOpen())
        for (const auto& cell : songCells)
            if (cell.zone.contains (p))
                return cell;
    return {};
}

juce::Rectangle<float> SkinEditor::songCellZone (int row, int column) const
{
    for (const auto& cell : songCells)
        if (cell.row == row && cell.column == column)
            return cell.zone;
    return {};
}

bool SkinEditor::songCellPress (const juce::MouseEvent& e, juce::Point<float> p)
{
    const auto cell = songCellAt (p);
    if (cell.row < 0)
        return false;
    songRow = cell.row;
    if (cell.column >= 0)
        songCol = cell.column;
    songMove (0);
    if (e.mods.isPopupMenu())
        showSongRowMenu (cell.row);
    else
    {
        setSongDrag (cell.column >= 0, e.y);
    }
    repaint();
    return true;
}

juce::PopupMenu SkinEditor::songRowMenu (int row)
{
    auto menu = SongRowMenu::build (processor.getSong().song(), row, &menuLook());
    menu.setLookAndFeel (&menuLook());
    return menu;
}

void SkinEditor::applySongMenu (int choice, int row)
{
    const auto outcome = SongRowMenu::apply (choice, row, processor.getSongEditing());
    if (! outcome.done)
        return;
    showMessage (outcome.message, kMessageTicks);
    songRow = outcome.cursorRow;
    songMove (0);
    repaint();
}

void SkinEditor::showSongRowMenu (int row)
{
    showMenu ({ "song", {}, tarvo::ClipKind::none, row }, songRowMenu (row), juce::PopupMenu::Options().withMousePosition(),
              [row] (SkinEditor& editor, int result) { editor.applySongMenu (result, row); });
}

void SkinEditor::drawSongWindow (juce::Graphics& g, juce::Rectangle<float> zone)
{
    lcdwindow::Layout layout (zone);
    paintSongWindow (layout);
    layout.paint (g, lcdColours, lcd);
}

void SkinEditor::paintSongWindow (lcdwindow::Layout& layout)
{
    songCells.clear();
    songMove (0);
    const auto& playback = processor.getSong();
    const auto& song = playback.song();
    const auto win = layout.window();
    const float x = win.getX(), w = win.getWidth();

    const auto top = layout.take (std::min (win.getHeight(), kTopBand));
    const float bh = top.getHeight();
    layout.fill ({ x, top.getY(), kTabShare * w, bh }, Ink::bright);
    layout.text ({ x + 3, top.getY(), std::max (0.0f, kTabShare * w - 6), bh },
                 "SONG " + song::pad2 (songRow + 1) + "/" + song::pad2 (song.count), 13, Ink::glass, Place::left);
    const float rx = x + kTabShare * w;
    layout.text ({ x + w - kStatusShare * w, top.getY(), kStatusShare * w, bh },
                 playback.playing() ? "PLAY " + song::pad2 (playback.cursor().row + 1) : juce::String ("STOP"), 12,
              Ink::bright, Place::right);
    layout.text ({ rx, top.getY(), kColumnNameShare * w, bh }, song::columnName (songColumn()), 11, Ink::bright, Place::centre);

    const auto body = layout.body();
    const float rowHeight = body.body.getHeight() / (float) kShownRows;
    const bool blinkMark = playback.playing() && processor.getPatterns().blinkOn();
    for (int i = 0; i < kShownRows && songTop + i < song.count; ++i)
    {
        const int r = songTop + i;
        const auto band = layout.take (rowHeight);
        const bool cursorRow = r == songRow;
        if (cursorRow)
            layout.fill (band, Ink::bright);
        const auto colour = cursorRow ? Ink::glass : Ink::bright;
        const juce::Rectangle<float> number (x, band.getY(), kRowNumberShare * w, band.getHeight());
        const bool mark = blinkMark && r == playback.cursor().row;
        layout.text (number, (mark ? ">" : " ") + song::pad2 (r + 1), kCellText, colour, Place::left);
        songCells.push_back ({ r, -1, number });

        const auto texts = song::cells (song, r);
        const int columns = columnCount (song, r);
        const int cursorColumn = std::clamp (songCol, 0, columns - 1);
        float cx = x + kRowNumberShare * w;
        for (int k = 1; k <= texts.size(); ++k)
        {
            const float cw = w * kCellShares[std::min (k, 6)];
            const juce::Rectangle<float> cell (cx, band.getY(), cw, band.getHeight());
            layout.text (cell, texts[k - 1], kCellText, colour, Place::left);
            if (k <= columns)
                songCells.push_back ({ r, k - 1, k == columns ? cell.withRight (x + w) : cell });
            if (cursorRow && k - 1 == cursorColumn)
                layout.outline ({ cx - 2, band.getY() + 2, cw + 2, std::max (0.0f, band.getHeight() - 4) }, Ink::glass,
                                kCursorThickness);
            cx += cw;
        }
    }
    layout.text (body.bottomLine, panelMessage.showing() ? panelMessage.text() : juce::String (kHint), 8, Ink::dim, Place::left);
}
} // namespace tarvo::ui::panel
