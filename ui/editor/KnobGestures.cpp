#include "ui/editor/SkinEditor.h"

#include "editing/StepPainting.h"

#include <cmath>

namespace tarvo::ui::panel
{
namespace
{
constexpr float kKnobDragPixels = 180.0f; // a drag this long turns a knob over its whole range
constexpr float kWindowDragPixels = 6.0f;
constexpr int kSongDragPixels = 3, kSongDragPixelsAlt = 12;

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

// The knob press: an LCD knob zone (no kit, tempo or effect page open) or a
// panel knob starts a drag, an all-tracks gesture when asked.
void SkinEditor::pressKnob (const juce::MouseEvent& e)
{
    const auto p = toPanel (e.position);
    const int zone = windowState.coversKnobs() ? -1 : lcdKnobAt (p);
    const auto* control = zone < 0 ? p2::hit (p) : nullptr;
    const juce::String id (control != nullptr ? control->id : "");
    const int knob = zone >= 0 ? zone : dataKnob (id);
    if (knob < 0 && id != "level" && id != "master")
        return;
    if (e.mods.isPopupMenu() && knob >= 0)
    {
        pressState.setFunctionLatch (false);
        return openKnobMenu (knob);
    }
    if (e.mods.isPopupMenu() && ! pressState.functionLatch())
        return; // level and master: their MIDI menu, from the context step

    pressState.setCommandHeld (e.mods.isCommandDown());
    if (knob == 7 && pressState.functionLatch() && processor.getKnobs().showsRetrigAlone())
    {
        pressState.setFunctionLatch (false);
        processor.getPanel().rtrgOnly.exchange (true);
    }
    allTracksGesture = false;
    if (knob >= 0)
        startAllTracksGesture (knob, e.mods.isShiftDown());
    draggedKnob = zone;
    panelKnobDragged = zone < 0 ? control : nullptr;
    pressY = previousY = e.y;
    auto& writer = processor.getKnobWriter();
    pressValue = knob >= 0 ? knobValue (knob) : id == "level" ? levelKnobValue() : writer.masterValue();
    repaint();
}

void SkinEditor::startAllTracksGesture (int knob, bool shift)
{
    auto& panel = processor.getPanel();
    const bool allTracks = panel.allTracks.load();
    if (! ((allTracks && pressState.heldPad() < 0) || pressState.functionLatch() || shift))
        return;
    allTracksGesture = pressState.commandHeld() ? pressState.heldPad() >= 0 : true;
    if (! allTracksGesture)
        return;
    if (! allTracks)
        pressState.setFunctionLatch (false);
    gestureStart = processor.getKnobs().values (knob);
    processor.getKnobs().keepAllTracksStart();
    showMessage (allTracksMessage (knob), 45);
}

void SkinEditor::releaseKnobGestures()
{
    if (processor.getPanel().rtrgOnly.exchange (false))
        repaint();
    windowDrag = false;
    songDrag = false;
    draggedKnob = -1;
    allTracksGesture = false;
    processor.getKnobs().releaseAllTracksStart();
    tempoDragged = false;
    if (panelKnobDragged != nullptr && pressState.functionLatch())
        pressState.setFunctionLatch (false);
    panelKnobDragged = nullptr;
    pressState.setPainting (false);
}

void SkinEditor::mouseDrag (const juce::MouseEvent& e)
{
    if (windowDrag)
        dragWindow (e.position.y);
    else if (songDrag)
        dragSong (e.y, e.mods.isAltDown());
    else if (pressState.heldPad() < 0 || panelKnobDragged != nullptr || draggedKnob >= 0)
        dragKnob (e);
    else
        paintAcross (toPanel (e.position));
}

void SkinEditor::dragWindow (float y)
{
    const int target = (int) std::floor ((windowPressY - y) / kWindowDragPixels);
    for (; windowStepsSent < target; ++windowStepsSent)
        windowKey ("upBtn");
    for (; windowStepsSent > target; --windowStepsSent)
        windowKey ("downBtn");
    repaint();
}

void SkinEditor::windowKey (const juce::String& key)
{
    if (windowState.kitOpen())
        kitWindowKey (key);
    else if (windowState.tempoOpen())
        tempoWindowKey (key);
}

void SkinEditor::dragSong (int y, bool alt)
{
    const int target = (songPressY - y) / (alt ? kSongDragPixelsAlt : kSongDragPixels);
    for (; songStepsSent < target; ++songStepsSent)
        stepSongField (1);
    for (; songStepsSent > target; --songStepsSent)
        stepSongField (-1);
    repaint();
}

void SkinEditor::stepSongField (int delta)
{
    processor.getSongEditing().stepField (songRow, songColumn(), delta);
    songMove (0);
}

void SkinEditor::dragKnob (const juce::MouseEvent& e)
{
    if (tempoDragged)
    {
        turnTempo ((float) (previousY - e.y), e.mods.isCommandDown());
        previousY = e.y;
        return repaint();
    }
    const float v = juce::jlimit (0.0f, 1.0f, (float) (pressY - e.y) / kKnobDragPixels + pressValue);
    if (draggedKnob >= 0)
        moveKnob (draggedKnob, v);
    else if (panelKnobDragged != nullptr)
    {
        const juce::String id (panelKnobDragged->id);
        auto& writer = processor.getKnobWriter();
        if (const int knob = dataKnob (id); knob >= 0)
            moveKnob (knob, v);
        else if (id == "level")
            writer.writeLevel (v, knobContext());
        else if (id == "master")
            writer.writeMaster (v);
    }
    else
        return;
    repaint();
}

void SkinEditor::moveKnob (int knob, float value)
{
    if (allTracksGesture)
        processor.getKnobs().moveAllTracks (knob, gestureStart, value - pressValue);
    else
        setKnob (knob, value, pressState.heldPad() >= 0);
}

void SkinEditor::paintAcross (juce::Point<float> panelPoint)
{
    const int pad = stepPad (p2::hit (panelPoint));
    if (pad < 0)
        return;
    bool changed = false;
    if (pad != pressState.heldPad())
    {
        if (! pressState.painting())
        {
            pressState.setPainting (true);
            changed = paintPad (pressState.heldPad());
        }
        changed = paintPad (pad) || changed;
    }
    else if (pressState.painting())
        changed = paintPad (pad);
    if (changed)
    {
        pushPattern();
        repaint();
    }
}

bool SkinEditor::paintPad (int pad)
{
    const int step = pad + 16 * processor.getPanel().stepPage.load();
    if (pad < 0 || step >= tarvo::seq::kMaxSteps)
        return false;
    return tarvo::paintStep (processor.getPatterns(), processor.getLive().selectedTrack.load(), step, pressState.paintOn());
}

void SkinEditor::mouseDoubleClick (const juce::MouseEvent& e)
{
    const auto* c = p2::hit (toPanel (e.position));
    const juce::String id (c != nullptr ? c->id : "");
    auto& writer = processor.getKnobWriter();
    if (const int knob = dataKnob (id); knob >= 0)
    {
        if (const float v = writer.defaultValue (knob); v >= 0.0f)
            setKnob (knob, v, false);
    }
    else if (id == "level")
        writer.resetLevel();
    else if (id == "master")
        writer.resetMaster();
    else
        return;
    repaintPanel();
}
} // namespace tarvo::ui::panel
