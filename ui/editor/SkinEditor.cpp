#include "ui/editor/SkinEditor.h"

namespace tarvo::ui::perso
{
SkinEditor::SkinEditor (TarvoAudioProcessor& p)
    : juce::AudioProcessorEditor (p), owner (p), parameters (p)
{
    owner.executeur = this;
    addAndMakeVisible (parameters);
    setSize (1350, 790);
}

SkinEditor::~SkinEditor()
{
    if (owner.executeur == this)
        owner.executeur = nullptr;
}

void SkinEditor::resized()
{
    parameters.setBounds (getLocalBounds());
}

void SkinEditor::commandeMidi (int, Geste, int) {}

void SkinEditor::potardMidi (int, float) {}
} // namespace tarvo::ui::perso
