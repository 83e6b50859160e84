// How the SONG page moves through a long song: the keys move the cursor row,
// the wheel and the scroll bar move the rows shown, and the wheel steps a
// value only over the cell a click chose.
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
    moveSongCursor (place, rows, rowCount(), grid().visible());
    moved();
}

void SongPage::scrollRows (int rows)
{
    scrollSongRows (place, rows, rowCount(), grid().visible());
    moved();
}

// The cursor or the rows moved without a click: the wheel scrolls until a cell is clicked.
void SongPage::moved()
{
    wheelArmed = false;
    wheelLeft = 0.0f;
    placeScrollBar();
    window.repaint();
}

// Over the cell a click chose, the wheel steps its value; anywhere else over
// the rows it scrolls them, and then steps nothing until a cell is clicked:
// a cursor that the scrolling brings under the pointer is not edited.
void SongPage::wheel (juce::Point<int> p, const juce::MouseWheelDetails& details)
{
    const float delta = details.isReversed ? -details.deltaY : details.deltaY;
    const auto shown = grid();
    const auto hit = shown.cellAt (p);
    if (wheelArmed && hit && hit->row == place.row && hit->field == place.field)
    {
        wheelLeft += delta;
        for (; wheelLeft >= kWheelStep; wheelLeft -= kWheelStep)
            stepCell (+1);
        for (; wheelLeft <= -kWheelStep; wheelLeft += kWheelStep)
            stepCell (-1);
        return;
    }
    if (shown.area.contains (p))
        scrollByWheel (delta);
}

// The wheel turned up (a positive delta) shows earlier rows.
void SongPage::scrollByWheel (float delta)
{
    scrollLeft += delta;
    const int rows = (int) (scrollLeft / kWheelRow);
    scrollLeft -= (float) rows * kWheelRow;
    if (rows != 0)
        scrollRows (-rows);
    else
        wheelArmed = false;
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
