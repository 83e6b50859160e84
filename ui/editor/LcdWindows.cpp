// The LCD's tempo, master-effects, mute and scale windows.
#include "ui/editor/SkinEditor.h"

namespace tarvo::ui::panel
{
void SkinEditor::tempoWindowKey (const juce::String&) {}

void SkinEditor::fxWindowKey (const juce::String&) {}

void SkinEditor::serveMutesByNotes() {}

void SkinEditor::applyPreparedMutes() { preparedMutes = 0; }

void SkinEditor::drawTempoWindow (juce::Graphics&, juce::Rectangle<float>) {}

void SkinEditor::drawMuteWindow (juce::Graphics&, juce::Rectangle<float>) {}

void SkinEditor::drawScaleWindow (juce::Graphics&, juce::Rectangle<float>) {}
} // namespace tarvo::ui::panel
