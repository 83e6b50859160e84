// How the SONG page moves through a long song: the keys move the cursor row,
// the wheel and the scroll bar move the rows shown only, and the wheel steps
// a value only over the cell a click chose.
#include "ui/project/SongPage.h"

#include "ui/project/ProjectWindow.h"

namespace tarvo::ui::project
{
bool SongPage::key (const juce::KeyPress& key)
{
    const auto m = key.getModifiers();
    if (m.isCommandDown() || m.isCtrlDown() || m.isAltDown())
        return false;
    const int n = rowCount(), page = grid().visible();
    const std::pair<int, int> moves[] = { { juce::KeyPress::upKey, -1 },         { juce::KeyPress::downKey, 1 },
                                          { juce::KeyPress::pageUpKey, -page },  { juce::KeyPress::pageDownKey, page },
                                          { juce::KeyPress::homeKey, -n },       { juce::KeyPress::endKey, n } };
    for (const auto& [code, rows] : moves)
        if (key.isKeyCode (code))
        {
            moveCursor (rows);
            return true;
        }
    return false;
}

void SongPage::moveCursor (int rows)
{
    const auto before = place;
    moveSongCursor (place, rows, rowCount(), grid().visible());
    if (place.row != before.row || place.first != before.first)
        moved();
}

// The rows shown move; the cursor stays on its row.
void SongPage::scrollRows (int rows)
{
    const int before = place.first;
    scrollSongRows (place, rows, rowCount(), grid().visible());
    if (place.first != before)
        moved();
}

// The cursor or the rows moved without a click: the wheel scrolls until a cell is clicked.
void SongPage::moved()
{
    wheelArmed = false;
    stepWheel.reset();
    placeScrollBar();
    window.repaint();
}

// Over the cell a click chose, the wheel steps its value; anywhere else over
// the rows it scrolls them, and once they scroll steps nothing until a cell is
// clicked: a cursor that the scrolling brings under the pointer is not edited.
void SongPage::wheel (juce::Point<int> p, const juce::MouseWheelDetails& details)
{
    const auto shown = grid();
    const auto hit = shown.cellAt (p);
    if (wheelArmed && hit && hit->row == place.row && hit->field == place.field)
        return stepByWheel (details);
    if (shown.area.contains (p))
        scrollByWheel (details);
}

// One notch, one step.
void SongPage::stepByWheel (const juce::MouseWheelDetails& details)
{
    const int steps = stepWheel.take (details, 1, kWheelStep);
    for (int i = 0; i < std::abs (steps); ++i)
        stepCell (steps > 0 ? 1 : -1);
}

// The wheel turned up shows earlier rows.
void SongPage::scrollByWheel (const juce::MouseWheelDetails& details)
{
    if (const int rows = scrollWheel.take (details, kNotchRows, kWheelRow); rows != 0)
        scrollRows (-rows);
}

void SongPage::scrollBarMoved (juce::ScrollBar*, double start) { scrollRows (juce::roundToInt (start) - place.first); }

void SongPage::placeScrollBar()
{
    const auto zone = scrollZone();
    const bool showing = onShow && ! zone.isEmpty();
    if (showing)
    {
        bar.setBounds (zone);
        bar.setRangeLimits (0.0, (double) rowCount(), juce::dontSendNotification);
        bar.setCurrentRange ((double) place.first, (double) grid().visible(), juce::dontSendNotification);
    }
    bar.setVisible (showing);
}

void SongPage::themeChanged (const Theme& t)
{
    bar.setColour (juce::ScrollBar::thumbColourId, t.ink);
    bar.setColour (juce::ScrollBar::trackColourId, t.background);
    bar.repaint();
}
} // namespace tarvo::ui::project
