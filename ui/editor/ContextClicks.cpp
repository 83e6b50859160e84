// Presses that depend on what lies under the pointer.
#include "ui/editor/SkinEditor.h"

namespace tarvo::ui::panel
{
bool SkinEditor::contextStep (const juce::MouseEvent&, juce::Point<float>) { return false; }

void SkinEditor::learnClick (juce::Point<float>) {}

bool SkinEditor::windowZonePress (const juce::MouseEvent&, juce::Point<float>) { return false; }

bool SkinEditor::lcdZonePress (const juce::MouseEvent&, juce::Point<float>, bool) { return false; }

bool SkinEditor::clipboardShortcut (juce::juce_wchar, juce::Point<float>) { return false; }

bool SkinEditor::clearLocksUnder (juce::Point<float>) { return false; }

void SkinEditor::chooseTrackSample (int) {}
} // namespace tarvo::ui::panel
