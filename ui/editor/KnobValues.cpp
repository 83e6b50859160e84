#include "ui/editor/SkinEditor.h"

#include <utility>

#include "machines/ParamIds.h"

namespace tarvo::ui::panel
{
namespace
{
constexpr float kZoneMargin = 3.0f; // an LCD knob zone takes presses this far around it
} // namespace

tarvo::KnobWriter::Context SkinEditor::knobContext() const
{
    tarvo::KnobWriter::Context c;
    c.scaleWindow = windowState.scaleOpen();
    c.commandHeld = pressState.commandHeld();
    c.heldPad = pressState.heldPad();
    c.selectedPads = pressState.selectionActive() ? pressState.selectedSteps() : std::uint16_t (0);
    c.functionOn = pressState.functionLatch();
    return c;
}

float SkinEditor::knobValue (int knob) const { return processor.getKnobWriter().value (knob, knobContext()); }

float SkinEditor::levelKnobValue() const { return processor.getKnobWriter().levelValue (knobContext()); }

int SkinEditor::lcdKnobAt (juce::Point<float> p) const
{
    for (int k = 0; k < (int) lcdKnobZones.size(); ++k)
    {
        const auto& z = lcdKnobZones[(size_t) k];
        if (z.getWidth() <= 0.0f || z.getHeight() <= 0.0f)
            continue;
        const float x0 = z.getX() - kZoneMargin, y0 = z.getY() - kZoneMargin;
        if (p.x >= x0 && p.y >= y0 && p.x < x0 + z.getWidth() + 2 * kZoneMargin && p.y < y0 + z.getHeight() + 2 * kZoneMargin)
            return k;
    }
    return -1;
}

bool SkinEditor::knobDragged (int knob) const
{
    return (draggedKnob >= 0 && draggedKnob == knob)
           || (panelKnobDragged != nullptr && juce::String (panelKnobDragged->id) == "data" + juce::String (knob + 1));
}

void SkinEditor::setKnob (int knob, float value, bool onHeldStep)
{
    const auto answer = processor.getKnobWriter().write (knob, value, onHeldStep, knobContext());
    if (answer.lockWritten)
        pressState.setHeldStepLocked (true);
    if (answer.message.isNotEmpty())
        showMessage (answer.message, answer.ticks);
    if (windowState.scaleOpen())
        repaintPanel();
}

int SkinEditor::selectedPadCount() const
{
    return pressState.selectionActive() ? tarvo::KnobWriter::padCount (pressState.selectedSteps()) : 0;
}

juce::String SkinEditor::allTracksMessage (int knob) const
{
    return processor.getKnobWriter().allTracksMessage (knob, gestureStart);
}

bool SkinEditor::lockSectionActive (int lockIndex) const
{
    return processor.getKnobWriter().sectionOffMessage (lockIndex).isEmpty();
}

tarvo::seq::Step* SkinEditor::heldStep()
{
    return const_cast<tarvo::seq::Step*> (std::as_const (*this).heldStep());
}

void SkinEditor::pushPattern() { processor.getPatterns().push(); }

void SkinEditor::turnTempo (float pixels, bool fine)
{
    if (auto* p = processor.getParameterTree().getParameter (ParamIds::seqBpm))
        p->setValueNotifyingHost (juce::jlimit (0.0f, 1.0f, p->getValue() + pixels * (fine ? 1.0f / 1400.0f : 1.0f / 220.0f)));
}
} // namespace tarvo::ui::panel
