/*
 * Turns vertical drags and wheel turns into whole steps for the open LCD window. A press stores
 * its height and clears a count of steps sent; drag() then works out the total owed from that
 * height and sends the difference, so moving back takes steps back. The wheels keep a fractional
 * sum instead and subtract what they send. Window steps leave through the kit or tempo link and
 * song steps through the song editing object, so the links must be set before the first step.
 */
#include "ui/editor/WindowSteps.h"

#include <cmath>
#include <utility>

namespace tarvo::ui::panel
{
namespace
{
constexpr float kWindowDragPixels = 6.0f;
constexpr int kSongDragPixels = 3, kSongDragPixelsAlt = 12;
constexpr float kWheelGain = 5.0f; // one step per fifth of a wheel unit

// A zero on either side is not opposite, so an empty sum or a still wheel resets nothing.
bool opposite (float total, float d) noexcept { return (total > 0.0f && d < 0.0f) || (total < 0.0f && d > 0.0f); }
} // namespace

WindowSteps::WindowSteps (tarvo::SongEditing& s, const WindowState& w, PanelView& v)
    : songEditing (s), windows (w), view (v)
{
}

void WindowSteps::setLinks (Links l) { links = std::move (l); }

void WindowSteps::windowKey (const juce::String& key)
{
    // With both flags set the kit window takes the key; with neither it is dropped, though the
    // drag or wheel still counts it as sent.
    if (windows.kitOpen())
        links.kitKey (key);
    else if (windows.tempoOpen())
        links.tempoKey (key);
}

void WindowSteps::stepSongField (int delta)
{
    songEditing.stepField (links.songCursor().row, links.songField(), delta);
    links.settleSongCursor();
}

void WindowSteps::startWindowDrag (float pressY)
{
    windowDrag = true;
    windowPressY = pressY;
    windowStepsSent = 0;
}

void WindowSteps::setSongDrag (bool on, int pressY)
{
    songDrag = on;
    songPressY = pressY;
    songStepsSent = 0;
}

bool WindowSteps::drag (const juce::MouseEvent& e)
{
    if (windowDrag)
        dragWindow (e.position.y);
    else if (songDrag)
        dragSong (e.y, e.mods.isAltDown());
    else
        return false;
    return true;
}

void WindowSteps::endDrags()
{
    windowDrag = false;
    songDrag = false;
}

void WindowSteps::dragWindow (float y)
{
    // Rounds down, not towards zero: pressed at 100, a pointer at 87 owes 13 / 6 = 2 UPs, while
    // one at 101 already owes one DOWN.
    const int target = (int) std::floor ((windowPressY - y) / kWindowDragPixels);
    for (; windowStepsSent < target; ++windowStepsSent)
        windowKey ("upBtn");
    for (; windowStepsSent > target; --windowStepsSent)
        windowKey ("downBtn");
    view.repaintAll();
}

void WindowSteps::dragSong (int y, bool alt)
{
    // Integer division drops the remainder, so 2 pixels either way owe nothing. The target always
    // counts from the press: 12 pixels up are 4 steps, and pressing alt there makes it 1, which
    // sends 3 steps back.
    const int target = (songPressY - y) / (alt ? kSongDragPixelsAlt : kSongDragPixels);
    for (; songStepsSent < target; ++songStepsSent)
        stepSongField (1);
    for (; songStepsSent > target; --songStepsSent)
        stepSongField (-1);
    view.repaintAll();
}

void WindowSteps::wheelWindow (float d)
{
    if (opposite (windowWheel, d))
        windowWheel = 0.0f;
    // The remainder waits for the next turn: a delta of 0.3 adds 1.5, sends one step and leaves
    // 0.5.
    windowWheel += kWheelGain * d;
    for (; windowWheel >= 1.0f; windowWheel -= 1.0f)
        windowKey ("upBtn");
    for (; windowWheel <= -1.0f; windowWheel += 1.0f)
        windowKey ("downBtn");
    view.repaintAll();
}

bool WindowSteps::wheelSong (juce::Point<float> p, float d)
{
    const auto cell = links.songCellAt (p);
    if (! cell.has_value())
        return false;
    // The point lies on a cell without a row or column: the wheel counts as handled, but nothing
    // steps.
    if (cell->row < 0 || cell->column < 0)
        return true;
    const auto cursor = links.songCursor();
    if (cell->row != cursor.row || cell->column != cursor.column)
    {
        // The cursor must move before the stepping below, because stepSongField() reads its row
        // and field from the cursor. The sum gathered over the former cell is dropped.
        links.setSongCursor (*cell);
        links.settleSongCursor();
        songWheel = 0.0f;
    }
    else if (opposite (songWheel, d))
        songWheel = 0.0f;
    songWheel += kWheelGain * d;
    for (; songWheel >= 1.0f; songWheel -= 1.0f)
        stepSongField (1);
    for (; songWheel <= -1.0f; songWheel += 1.0f)
        stepSongField (-1);
    view.repaintAll();
    return true;
}
} // namespace tarvo::ui::panel
