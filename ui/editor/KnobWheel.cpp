/*
 * Sends wheel turns to whatever lies under the pointer and keeps the hover outline in step with
 * the mouse. A turn is offered to the kit or tempo window first, then to the song window, and
 * steps the machine only when none of the windows it checks is open. Small machine turns add up in
 * machineWheel until they make a step. The hover id is shared between the mouse handlers and the
 * repaint, so it has to be repainted before it changes.
 */
#include "ui/editor/KnobWheel.h"

#include "machines/MachineRegistry.h"
#include "ui/editor/PanelControls.h"

#include <algorithm>
#include <cmath>
#include <utility>

namespace tarvo::ui::panel
{
namespace
{
constexpr float kMachineWheelStep = 0.1f; // machine wheel: one machine per this much turn
constexpr float kHoverMargin = 4.0f;

bool hoverable (const p2::Control* c)
{
    return c != nullptr && c->w > 0
           && (c->kind == p2::Kind::button || c->kind == p2::Kind::trackCell || c->kind == p2::Kind::stepPad);
}
} // namespace

KnobWheel::KnobWheel (tarvo::MachineChoice& m, tarvo::LiveRequests& l, const WindowState& w, PanelView& v, WindowSteps& s)
    : machines (m), live (l), windows (w), view (v), steps (s)
{
}

void KnobWheel::setLinks (Links l) { links = std::move (l); }

bool KnobWheel::wheel (const juce::MouseEvent& e, const juce::MouseWheelDetails& details)
{
    // A reversed delta is turned back, so the direction is the same whatever the system's scroll
    // setting.
    const float d = details.isReversed ? -details.deltaY : details.deltaY;
    const auto p = view.toPanel (e.position);
    // These windows take the wheel only over the display; elsewhere the turn falls through, and
    // the open window still blocks the machine step below.
    if ((windows.kitOpen() || windows.tempoOpen()) && p2::find ("display")->contains (p))
    {
        steps.wheelWindow (d);
        return true;
    }
    if (windows.songOpen() && steps.wheelSong (p, d))
        return true;
    if (! (windows.kitOpen() || windows.tempoOpen() || windows.songOpen() || windows.fxOpen() || windows.lfoOpen() || windows.muteOpen())
        && links.machineZone().contains (p))
    {
        wheelMachine (d);
        return true;
    }
    return false;
}

void KnobWheel::wheelMachine (float d)
{
    // Trackpads send many small deltas: three of 0.04 reach 0.12 and make one step. The remainder
    // is dropped, so one large turn also moves by a single machine.
    machineWheel += d;
    if (std::abs (machineWheel) < kMachineWheelStep)
        return;
    stepMachine (machineWheel < 0.0f ? 1 : -1);
    machineWheel = 0.0f;
}

void KnobWheel::stepMachine (int direction)
{
    const int track = juce::jlimit (0, 15, live.selectedTrack.load());
    const auto list = MachineRegistry::machinesForType (MachineRegistry::typeOfTrack (track));
    const int n = (int) list.size();
    if (direction == 0 || n == 0)
        return;
    const auto at = std::find (list.begin(), list.end(), machines.requested (track));
    // For a machine outside the list the start is chosen so that a step forward lands on index 0
    // and a step back wraps to the last one.
    const int current = at != list.end() ? (int) (at - list.begin()) : direction > 0 ? -1 : 0;
    // Adding n before the second modulo keeps the index from going negative: with n = 5, stepping
    // back from 0 gives (-1 + 5) % 5 = 4.
    const int machine = list[(size_t) (((current + direction) % n + n) % n)];
    machines.select (track, machine);
    view.showMessage (juce::String ("MACHINE: ") + MachineRegistry::get (machine).code + "  " + MachineRegistry::word (machine), 45);
    view.repaintAll();
}

void KnobWheel::mouseMove (const juce::MouseEvent& e)
{
    const auto* c = p2::hit (view.toPanel (e.position));
    const juce::String target (hoverable (c) ? c->id : "");
    if (target == hoverId)
        return;
    // The old control is repainted while hoverId still names it, then the new one; otherwise the
    // old outline would stay on the panel.
    repaintHover();
    hoverId = target;
    repaintHover();
}

void KnobWheel::mouseExit()
{
    repaintHover();
    hoverId.clear();
}

void KnobWheel::repaintHover()
{
    // The zone is grown past the control's bounds so that an outline drawn around it is repainted
    // too.
    if (const auto* c = hoverId.isNotEmpty() ? p2::find (hoverId) : nullptr)
        view.repaintPanelZone (c->bounds().toFloat().expanded (kHoverMargin));
}
} // namespace tarvo::ui::panel
