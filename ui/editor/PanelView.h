#pragma once

#include "ui/editor/PanelMessage.h"

#include <juce_gui_basics/juce_gui_basics.h>

namespace tarvo::ui::panel
{
// What the editor's parts ask of the window: repaints, the message line and
// the panel's geometry. Message thread.
class PanelView
{
public:
    virtual ~PanelView() = default;

    // The whole editor. These repaints leave out an opaque window over the
    // panel (the project window), which repaints its own drawing.
    virtual void repaintAll() = 0;
    // The panel, counted as a full repaint.
    virtual void repaintPanel() = 0;
    // A zone of the panel in panel units.
    virtual void repaintPanelZone (juce::Rectangle<float> units) = 0;
    // A control of the table, grown by 4 units when enlarged.
    virtual void repaintControl (const juce::String& id, bool enlarged) = 0;
    virtual void repaintTrackCells (int track) = 0;
    virtual void repaintStepPad (int step) = 0;

    // Puts a text on the LCD's message line for so many ticks.
    virtual void showMessage (const juce::String& text, int ticks) = 0;
    virtual const PanelMessage& message() const = 0;

    // A point in component pixels in panel units.
    virtual juce::Point<float> toPanel (juce::Point<float> componentPoint) const = 0;
    // A panel point in the window's pixels.
    virtual juce::Point<float> fromPanel (juce::Point<float> panelPoint) const = 0;
};
} // namespace tarvo::ui::panel
