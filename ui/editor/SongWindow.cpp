// The LCD's song window.
#include "ui/editor/SkinEditor.h"

namespace tarvo::ui::panel
{
void SkinEditor::songWindowKey (const juce::String&) {}

void SkinEditor::songMove (int) {}

bool SkinEditor::songCellPress (const juce::MouseEvent&, juce::Point<float>) { return false; }

void SkinEditor::drawSongWindow (juce::Graphics&, juce::Rectangle<float>) {}
} // namespace tarvo::ui::panel
