// The LCD's kit window.
#include "ui/editor/SkinEditor.h"

namespace tarvo::ui::panel
{
void SkinEditor::kitWindowKey (const juce::String&) {}

void SkinEditor::syncKitCursor() {}

void SkinEditor::realignKitCursor() {}

bool SkinEditor::kitZonePress (const juce::MouseEvent&, juce::Point<float>) { return false; }

void SkinEditor::drawKitWindow (juce::Graphics&, juce::Rectangle<float>) {}
} // namespace tarvo::ui::panel
