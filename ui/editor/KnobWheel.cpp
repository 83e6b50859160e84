#include "ui/editor/SkinEditor.h"

#include "machines/MachineRegistry.h"

#include <algorithm>
#include <cmath>

namespace tarvo::ui::panel
{
namespace
{
constexpr float kWheelGain = 5.0f;           // window and song wheels: one step per fifth of a wheel unit
constexpr float kMachineWheelStep = 0.1f;     // machine wheel: one machine per this much turn
constexpr float kHoverMargin = 4.0f;

bool opposite (float total, float d) noexcept { return (total > 0.0f && d < 0.0f) || (total < 0.0f && d > 0.0f); }

bool hoverable (const p2::Control* c)
{
    return c != nullptr && c->w > 0
           && (c->kind == p2::Kind::button || c->kind == p2::Kind::trackCell || c->kind == p2::Kind::stepPad);
}
} // namespace

void SkinEditor::mouseWheelMove (const juce::MouseEvent& e, const juce::MouseWheelDetails& wheel)
{
    const float d = wheel.isReversed ? -wheel.deltaY : wheel.deltaY;
    const auto p = toPanel (e.position);
    if ((windowState.kitOpen() || windowState.tempoOpen()) && p2::find ("display")->contains (p))
        return wheelWindow (d);
    if (windowState.songOpen() && wheelSong (p, d))
        return;
    if (! (windowState.kitOpen() || windowState.tempoOpen() || windowState.songOpen() || windowState.fxOpen() || windowState.lfoOpen() || windowState.muteOpen()) && lcdMachineZone.contains (p))
        return wheelMachine (d);
    juce::Component::mouseWheelMove (e, wheel);
}

void SkinEditor::wheelWindow (float d)
{
    if (opposite (windowWheel, d))
        windowWheel = 0.0f;
    windowWheel += kWheelGain * d;
    for (; windowWheel >= 1.0f; windowWheel -= 1.0f)
        windowKey ("upBtn");
    for (; windowWheel <= -1.0f; windowWheel += 1.0f)
        windowKey ("downBtn");
    repaint();
}

bool SkinEditor::wheelSong (juce::Point<float> p, float d)
{
    const auto cell = std::find_if (songCells.begin(), songCells.end(), [p] (const SongCell& c) { return c.zone.contains (p); });
    if (cell == songCells.end())
        return false;
    if (cell->row < 0 || cell->column < 0)
        return true;
    if (cell->row != songRow || cell->column != songCol)
    {
        songRow = cell->row;
        songCol = cell->column;
        songMove (0);
        songWheel = 0.0f;
    }
    else if (opposite (songWheel, d))
        songWheel = 0.0f;
    songWheel += kWheelGain * d;
    for (; songWheel >= 1.0f; songWheel -= 1.0f)
        stepSongField (1);
    for (; songWheel <= -1.0f; songWheel += 1.0f)
        stepSongField (-1);
    repaint();
    return true;
}

void SkinEditor::wheelMachine (float d)
{
    machineWheel += d;
    if (std::abs (machineWheel) < kMachineWheelStep)
        return;
    stepMachine (machineWheel < 0.0f ? 1 : -1);
    machineWheel = 0.0f;
}

// The selected track's machine steps through the machines offered for its sound
// type, wrapping; a machine outside the list steps to its first or last one.
void SkinEditor::stepMachine (int direction)
{
    const int track = juce::jlimit (0, 15, processor.getLive().selectedTrack.load());
    const auto list = MachineRegistry::machinesForType (MachineRegistry::typeOfTrack (track));
    const int n = (int) list.size();
    if (direction == 0 || n == 0)
        return;
    const auto at = std::find (list.begin(), list.end(), processor.getMachines().requested (track));
    const int current = at != list.end() ? (int) (at - list.begin()) : direction > 0 ? -1 : 0;
    const int machine = list[(size_t) (((current + direction) % n + n) % n)];
    processor.getMachines().select (track, machine);
    showMessage (juce::String ("MACHINE: ") + MachineRegistry::get (machine).code + "  " + MachineRegistry::word (machine), 45);
    repaint();
}

void SkinEditor::mouseMove (const juce::MouseEvent& e)
{
    const auto* c = p2::hit (toPanel (e.position));
    const juce::String target (hoverable (c) ? c->id : "");
    if (target == hoverId)
        return;
    repaintHover();
    hoverId = target;
    repaintHover();
}

void SkinEditor::mouseExit (const juce::MouseEvent&)
{
    repaintHover();
    hoverId.clear();
}

void SkinEditor::repaintHover()
{
    if (const auto* c = hoverId.isNotEmpty() ? p2::find (hoverId) : nullptr)
        repaintPanelZone (c->bounds().toFloat().expanded (kHoverMargin));
}

} // namespace tarvo::ui::panel
