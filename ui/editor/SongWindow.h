#pragma once

#include "editing/SongEditing.h"
#include "editing/SongPlayback.h"
#include "editing/Transport.h"
#include "engine/PatternBank.h"
#include "ui/editor/LcdWindowLayout.h"
#include "ui/editor/PanelView.h"
#include "ui/editor/PressState.h"
#include "ui/editor/WindowState.h"

#include <juce_gui_basics/juce_gui_basics.h>

#include <functional>
#include <optional>
#include <vector>

namespace tarvo::ui::panel
{
// The LCD's song window: six song rows around a cursor on one field of one
// row, its keys, the row menu, and the cells its drawing records, which the
// presses and the wheel hit-test. Message thread.
class SongWindow
{
public:
    // A cell drawn, in panel units; a negative row or column takes no wheel.
    struct Cell
    {
        int row = -1, column = -1;
        juce::Rectangle<float> zone;
    };

    // What the window asks of the editor around it.
    struct Links
    {
        // Shows the menu of a row; chosen gets the item picked.
        std::function<void (int row, juce::PopupMenu menu, std::function<void (int)> chosen)> showRowMenu;
        // A press on a cell: whether a vertical drag from y steps its field.
        std::function<void (bool drags, int y)> startDrag;
    };

    SongWindow (SongPlayback& playback, SongEditing& editing, Transport& transport, PatternBank& patterns,
                PressState& presses, WindowState& windows, PanelView& view, juce::LookAndFeel& menuLook,
                const palette::LcdColours& colours, const LcdRenderer& fonts);
    void setLinks (Links links);

    // The cursor: its row, its column among the row's fields, the first row shown.
    int row() const noexcept { return cursorRow; }
    int column() const noexcept { return cursorColumn; }
    int top() const noexcept { return topRow; }
    // Puts the cursor on a row and column as they are; move (0) fits them to the song.
    void setCursor (int row, int column) noexcept;
    // The song field under the cursor.
    seq::SongField field() const;
    // Moves the cursor by rows, clamped to the song, and scrolls the six rows shown to keep it.
    void move (int rows);

    // UP and DOWN move the cursor (with FUNCTION: a row inserted or removed),
    // LEFT and RIGHT its column, ENTER plays from its row.
    void key (const juce::String& key);
    // FUNCTION + DOWN / UP: a row inserted or removed at the cursor.
    void insertRemove (bool insert);
    // ENTER: the song plays from the cursor's row.
    void playRow();

    // A press on the cells; true when a cell with a row took it.
    bool press (const juce::MouseEvent& e, juce::Point<float> p);
    // The cell under a panel point while the window is open; row -1 when none.
    Cell cellAt (juce::Point<float> p) const;
    // The first cell drawn under a panel point, open or not.
    std::optional<Cell> cellUnder (juce::Point<float> p) const;
    // The zone of the first cell drawn with that row and column; empty when none.
    juce::Rectangle<float> cellZone (int row, int column) const;
    const std::vector<Cell>& cells() const noexcept { return drawnCells; }
    // Records a cell drawn; the drawing records its own.
    void record (Cell cell) { drawnCells.push_back (cell); }
    void forgetCells() noexcept { drawnCells.clear(); }

    // The menu of a row, and a choice of it carried out.
    juce::PopupMenu rowMenu (int row);
    void applyMenu (int choice, int row);

    // Lays the window out into a layout, recording its cells, and paints it.
    void paint (lcdwindow::Layout& layout);
    void draw (juce::Graphics& g, juce::Rectangle<float> zone);

private:
    void showRowMenu (int row);
    void paintTopBand (lcdwindow::Layout& layout);
    void paintRow (lcdwindow::Layout& layout, int row, float rowHeight, bool blinkMark);

    SongPlayback& playback;
    SongEditing& editing;
    Transport& transport;
    PatternBank& patterns;
    PressState& presses;
    WindowState& windows;
    PanelView& view;
    juce::LookAndFeel& menuLook;
    const palette::LcdColours& colours;
    const LcdRenderer& fonts;
    Links links;
    int cursorRow = 0, cursorColumn = 0;
    int topRow = 0;
    std::vector<Cell> drawnCells;
};
} // namespace tarvo::ui::panel
