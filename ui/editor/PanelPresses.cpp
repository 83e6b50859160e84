// The press road: every press and release of the panel, real or simulated.
#include "ui/editor/SkinEditor.h"

namespace tarvo::ui::panel
{
void SkinEditor::mouseDown (const juce::MouseEvent& e)
{
    pressAt (toPanel (e.position), true);
    pressKnob (e);
}

void SkinEditor::mouseUp (const juce::MouseEvent& e)
{
    releaseKnobGestures();
    pressAt (toPanel (e.position), false);
}

void SkinEditor::pressAt (juce::Point<float> panelPoint, bool down)
{
    if (down)
    {
        const auto* c = p2::hit (panelPoint);
        pressId = c != nullptr ? juce::String (c->id) : juce::String();
        if (c != nullptr)
            repaintPanelZone (c->bounds().toFloat().expanded (4));
        return;
    }
    if (pressId.isNotEmpty())
        repaintControl (pressId, true);
    pressId.clear();
}

void SkinEditor::pressCommand (const juce::String& id, bool down)
{
    if (id.startsWith ("bar:"))
        return topBar.press (id.substring (4), down);
    const auto* c = p2::find (id);
    if (c == nullptr)
        return; // an id that names no control presses nothing
    pressAt (c->bounds().toFloat().getCentre(), down);
}

void SkinEditor::releaseHeldInputs() {}
} // namespace tarvo::ui::panel
