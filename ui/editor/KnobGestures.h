#pragma once

#include "editing/KnobPages.h"
#include "editing/KnobWriter.h"
#include "editing/PanelState.h"
#include "engine/LiveRequests.h"
#include "engine/PatternBank.h"
#include "project/EditGestures.h"
#include "ui/editor/KnobValues.h"
#include "ui/editor/PanelControls.h"
#include "ui/editor/PanelView.h"
#include "ui/editor/PressState.h"
#include "ui/editor/WindowState.h"
#include "ui/editor/WindowSteps.h"

#include <juce_gui_basics/juce_gui_basics.h>

#include <functional>

namespace tarvo::ui::panel
{
// The pointer's knob gestures from the press to the release: a drag of a data,
// level or master knob or of an LCD knob zone (180 pixels over the range), the
// all-tracks gesture, the tempo drag, painting steps across the pads from a
// held pad, and the double-click back to a knob's default. A drag is one undo step: the
// history is told from its first move to the release, or to the gestures' end. Message thread.
class KnobGestures
{
public:
    // The processor's parts the gestures move.
    struct Parts
    {
        tarvo::KnobPages& knobs;
        tarvo::KnobWriter& writer;
        tarvo::PanelState& panel;
        tarvo::PatternBank& patterns;
        tarvo::LiveRequests& live;
        tarvo::EditGestures& undo;
    };

    struct Links
    {
        // Opens the knob menu of data knob 0..7.
        std::function<void (int)> openKnobMenu;
    };

    KnobGestures (Parts parts, PressState& presses, const WindowState& windows, PanelView& view, KnobValues& values,
                  WindowSteps& steps);
    void setLinks (Links links);

    // The knob press: an LCD knob zone (no kit, tempo or effect page open) or a
    // panel knob starts a drag, an all-tracks gesture when asked.
    void press (const juce::MouseEvent& e);
    // The LCD's tempo zone pressed at a height: the drag turns the tempo.
    void startTempoDrag (int pressY);
    void drag (const juce::MouseEvent& e);
    void release();
    void doubleClick (const juce::MouseEvent& e);

    // Whether data knob 0..7 is being dragged, on the LCD or on the panel.
    bool knobDragged (int knob) const;
    // The LCD knob zone dragged, -1 none.
    int draggedKnob() const noexcept { return draggedZone; }
    // The id of the panel knob dragged ("data1".."data8", "level", "master"), empty for none.
    juce::String draggedPanelKnob() const { return panelKnobDragged != nullptr ? juce::String (panelKnobDragged->id) : juce::String(); }
    bool tempoDragging() const noexcept { return tempoDragged; }
    // The text of the all-tracks gesture of a knob.
    juce::String allTracksMessage (int knob) const;

private:
    void startAllTracksGesture (int knob, bool shift);
    void takeHold (int knob, const juce::String& id);
    void dragKnob (const juce::MouseEvent& e);
    void moveKnob (int knob, float value);
    void paintAcross (juce::Point<float> panelPoint);
    bool paintPad (int pad);

    Parts parts;
    PressState& presses;
    const WindowState& windows;
    PanelView& view;
    KnobValues& values;
    WindowSteps& steps;
    Links links;

    int draggedZone = -1;
    const p2::Control* panelKnobDragged = nullptr;
    bool tempoDragged = false;
    int pressY = 0, previousY = 0;
    float pressValue = 0.0f;
    int dragHold = -1; // the held pad that the drag's values address
    bool allTracksGesture = false;
    tarvo::KnobWriter::TrackValues gestureStart {};
    tarvo::EditGesture drags; // the drag under way, for the undo history
};
} // namespace tarvo::ui::panel
