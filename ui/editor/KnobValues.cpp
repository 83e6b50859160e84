#include "ui/editor/SkinEditor.h"

namespace tarvo::ui::panel
{
tarvo::KnobWriter::Context SkinEditor::knobContext() const
{
    tarvo::KnobWriter::Context c;
    c.scaleWindow = scaleWindow;
    c.commandHeld = commandHeld;
    c.heldPad = heldPad;
    c.selectedPads = selectionActive ? selectedSteps : std::uint16_t (0);
    return c;
}

float SkinEditor::knobValue (int knob) const { return processor.getKnobWriter().value (knob, knobContext()); }

float SkinEditor::levelKnobValue() const { return processor.getKnobWriter().levelValue (knobContext()); }
} // namespace tarvo::ui::panel
