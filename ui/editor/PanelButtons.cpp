// The panel's named buttons, pattern keys, LEDs, ENTER and arrows.
#include "ui/editor/SkinEditor.h"

namespace tarvo::ui::panel
{
bool SkinEditor::pressEnter() { return false; }

bool SkinEditor::pressArrow (const juce::String&) { return false; }
} // namespace tarvo::ui::panel
