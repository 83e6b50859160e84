/*
 * Turns pointer events into changes of knob values, tempo and steps. press() or startTempoDrag()
 * picks the target and stores the starting height; drag() offers each move to WindowSteps first,
 * then turns the knob or paints pads; release() drops the target again. The shared PressState
 * steers this: a held pad without a grabbed knob makes the drag paint, and the FUNCTION latch asks
 * for the all-tracks gesture. Knob values are computed from the stored start, not from the
 * previous move, so a target must be picked before a drag.
 */
#include "ui/editor/KnobGestures.h"

#include "editing/StepPainting.h"

#include <utility>

namespace tarvo::ui::panel
{
namespace
{
constexpr float kKnobDragPixels = 180.0f; // a drag this long turns a knob over its whole range

// Data knob 0..7 of a "data1".."data8" id, -1 for any other id.
int dataKnob (const juce::String& id)
{
    const int n = id.startsWith ("data") ? id.substring (4).getIntValue() : 0;
    return n >= 1 && n <= 8 ? n - 1 : -1;
}

// Pad 0..15 of a step pad, -1 for any other control.
int stepPad (const p2::Control* c)
{
    const int n = c != nullptr && c->kind == p2::Kind::stepPad ? juce::String (c->id).substring (4).getIntValue() : 0;
    return n >= 1 && n <= 16 ? n - 1 : -1;
}
} // namespace

KnobGestures::KnobGestures (Parts p, PressState& ps, const WindowState& w, PanelView& v, KnobValues& kv, WindowSteps& s)
    : parts (p), presses (ps), windows (w), view (v), values (kv), steps (s), drags (p.undo)
{
}

void KnobGestures::setLinks (Links l) { links = std::move (l); }

void KnobGestures::press (const juce::MouseEvent& e)
{
    const auto p = view.toPanel (e.position);
    const int zone = windows.coversKnobs() ? -1 : values.lcdKnobAt (p);
    const auto* control = zone < 0 ? p2::hit (p) : nullptr;
    const juce::String id (control != nullptr ? control->id : "");
    const int knob = zone >= 0 ? zone : dataKnob (id);
    if (knob < 0 && id != "level" && id != "master")
        return;
    if (e.mods.isPopupMenu() && knob >= 0)
    {
        presses.setFunctionLatch (false);
        return links.openKnobMenu (knob);
    }
    if (e.mods.isPopupMenu() && ! presses.functionLatch())
        return; // level and master: their MIDI menu, from the context step

    presses.setCommandHeld (e.mods.isCommandDown());
    // Spends the latch before startAllTracksGesture looks at it; otherwise the same press would
    // start the all-tracks gesture through the latch as well.
    if (knob == 7 && presses.functionLatch() && parts.knobs.showsRetrigAlone())
    {
        presses.setFunctionLatch (false);
        parts.panel.rtrgOnly.exchange (true);
    }
    allTracksGesture = false;
    if (knob >= 0)
        startAllTracksGesture (knob, e.mods.isShiftDown());
    draggedZone = zone;
    panelKnobDragged = zone < 0 ? control : nullptr;
    pressY = previousY = e.y;
    takeHold (knob, id);
    view.repaintAll();
}

// The drag turns what the held step (or none) addresses from the value it has now:
// a hold that begins or ends while the drag goes on moves the new target from where it is.
void KnobGestures::takeHold (int knob, const juce::String& id)
{
    dragHold = presses.heldPad();
    // Restarts the distance at the last recorded height, so the new target does not jump by what
    // was already dragged.
    pressY = previousY;
    pressValue = knob >= 0 ? values.knobValue (knob) : id == "level" ? values.levelKnobValue() : parts.writer.masterValue();
}

void KnobGestures::startTempoDrag (int y)
{
    tempoDragged = true;
    pressY = previousY = y;
}

void KnobGestures::startAllTracksGesture (int knob, bool shift)
{
    const bool allTracks = parts.panel.allTracks.load();
    // The panel's all-tracks mode counts here only while no pad is held; FUNCTION or SHIFT ask for
    // the gesture either way. With COMMAND down, the next step also requires a held pad.
    if (! ((allTracks && presses.heldPad() < 0) || presses.functionLatch() || shift))
        return;
    allTracksGesture = presses.commandHeld() ? presses.heldPad() >= 0 : true;
    if (! allTracksGesture)
        return;
    if (! allTracks)
        presses.setFunctionLatch (false);
    gestureStart = parts.knobs.values (knob);
    parts.knobs.keepAllTracksStart();
    view.showMessage (allTracksMessage (knob), 45);
}

juce::String KnobGestures::allTracksMessage (int knob) const { return parts.writer.allTracksMessage (knob, gestureStart); }

void KnobGestures::release()
{
    if (parts.panel.rtrgOnly.exchange (false))
        view.repaintAll();
    steps.endDrags();
    draggedZone = -1;
    allTracksGesture = false;
    parts.knobs.releaseAllTracksStart();
    tempoDragged = false;
    // Must come before the pointer is cleared: the latch is spent here only when a panel knob was
    // dragged.
    if (panelKnobDragged != nullptr && presses.functionLatch())
        presses.setFunctionLatch (false);
    panelKnobDragged = nullptr;
    presses.setPainting (false);
    drags.end();
}

void KnobGestures::drag (const juce::MouseEvent& e)
{
    drags.begin();
    if (steps.drag (e))
        return;
    if (presses.heldPad() < 0 || panelKnobDragged != nullptr || draggedZone >= 0)
        dragKnob (e);
    else
        paintAcross (view.toPanel (e.position));
}

void KnobGestures::dragKnob (const juce::MouseEvent& e)
{
    if (tempoDragged)
    {
        // The tempo moves by the distance since the last event, so previousY must advance each
        // time.
        values.turnTempo ((float) (previousY - e.y), e.mods.isCommandDown());
        previousY = e.y;
        return view.repaintAll();
    }
    const juce::String id (panelKnobDragged != nullptr ? panelKnobDragged->id : "");
    const int knob = draggedZone >= 0 ? draggedZone : dataKnob (id);
    if (presses.heldPad() != dragHold && ! allTracksGesture)
        takeHold (knob, id);
    previousY = e.y;
    // Upward is more: pressed at 300 with 0.25 and now at 210, the value is 90 / 180 + 0.25 =
    // 0.75.
    const float v = juce::jlimit (0.0f, 1.0f, (float) (pressY - e.y) / kKnobDragPixels + pressValue);
    if (draggedZone >= 0)
        moveKnob (draggedZone, v);
    else if (panelKnobDragged != nullptr)
    {
        if (knob >= 0)
            moveKnob (knob, v);
        else if (id == "level")
            parts.writer.writeLevel (v, values.knobContext());
        else if (id == "master")
            parts.writer.writeMaster (v);
    }
    else
        return;
    view.repaintAll();
}

void KnobGestures::moveKnob (int knob, float value)
{
    // The all-tracks move takes an offset to gestureStart. The value is already limited to 0..1,
    // so a knob pressed at 0.75 can pass on at most +0.25.
    if (allTracksGesture)
        parts.knobs.moveAllTracks (knob, gestureStart, value - pressValue);
    else
        values.setKnob (knob, value, presses.heldPad() >= 0);
}

void KnobGestures::paintAcross (juce::Point<float> panelPoint)
{
    const int pad = stepPad (p2::hit (panelPoint));
    if (pad < 0)
        return;
    bool changed = false;
    if (pad != presses.heldPad())
    {
        // Painting begins when the pointer first reaches another pad, and the held pad is then
        // painted too; a drag that stays on the held pad paints nothing.
        if (! presses.painting())
        {
            presses.setPainting (true);
            changed = paintPad (presses.heldPad());
        }
        // paintPad comes first so that || cannot skip it when the held pad has already changed.
        changed = paintPad (pad) || changed;
    }
    else if (presses.painting())
        changed = paintPad (pad);
    if (changed)
    {
        values.pushPattern();
        view.repaintAll();
    }
}

bool KnobGestures::paintPad (int pad)
{
    // Pad 3 on step page 2 is step 3 + 32 = 35; a step at or past kMaxSteps is refused.
    const int step = pad + 16 * parts.panel.stepPage.load();
    if (pad < 0 || step >= tarvo::seq::kMaxSteps)
        return false;
    return tarvo::paintStep (parts.patterns, parts.live.selectedTrack.load(), step, presses.paintOn());
}

void KnobGestures::doubleClick (const juce::MouseEvent& e)
{
    const auto* c = p2::hit (view.toPanel (e.position));
    const juce::String id (c != nullptr ? c->id : "");
    if (const int knob = dataKnob (id); knob >= 0)
    {
        // A negative default leaves the knob as it is.
        if (const float v = parts.writer.defaultValue (knob); v >= 0.0f)
            values.setKnob (knob, v, false);
    }
    else if (id == "level")
        parts.writer.resetLevel();
    else if (id == "master")
        parts.writer.resetMaster();
    else
        return;
    view.repaintPanel();
}

bool KnobGestures::knobDragged (int knob) const
{
    return (draggedZone >= 0 && draggedZone == knob)
           || (panelKnobDragged != nullptr && juce::String (panelKnobDragged->id) == "data" + juce::String (knob + 1));
}
} // namespace tarvo::ui::panel
