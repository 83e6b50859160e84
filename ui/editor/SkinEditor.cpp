#include "ui/editor/SkinEditor.h"

namespace tarvo::ui::panel
{
SkinEditor::SkinEditor (TarvoAudioProcessor& p)
    : juce::AudioProcessorEditor (p), midiLearn (p.getMidiLearn()), parameters (p)
{
    midiLearn.setExecutor (this);
    addAndMakeVisible (parameters);
    setSize (1350, 790);
}

SkinEditor::~SkinEditor()
{
    if (midiLearn.currentExecutor() == this)
        midiLearn.setExecutor (nullptr);
}

void SkinEditor::resized()
{
    parameters.setBounds (getLocalBounds());
}

void SkinEditor::midiCommand (const juce::String&, tarvo::MidiGesture, int) {}

void SkinEditor::midiKnob (int, float) {}
} // namespace tarvo::ui::panel

// The processor's editor is made here, with the editor.
juce::AudioProcessorEditor* TarvoAudioProcessor::createEditor()
{
    if (wrapperType == wrapperType_Standalone)
        getPresetLoading().loadLastOnce();
    return new tarvo::ui::panel::SkinEditor (*this);
}
