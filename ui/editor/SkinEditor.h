#pragma once

#include "editing/MidiCommandExecutor.h"
#include "project/PluginProcessor.h"

#include <juce_audio_processors/juce_audio_processors.h>

namespace tarvo::ui::panel
{
// The editor window in its minimal form: the framework's generic parameter
// view at the panel's opening size. It executes learned MIDI commands for the
// processor while it is open (none yet: the panel's controls come later).
class SkinEditor : public juce::AudioProcessorEditor, public tarvo::MidiCommandExecutor
{
public:
    explicit SkinEditor (TarvoAudioProcessor& processor);
    ~SkinEditor() override;

    void resized() override;
    void midiCommand (const juce::String& command, tarvo::MidiGesture gesture, int value) override;
    void midiKnob (int knob, float value) override;

private:
    tarvo::MidiLearn& midiLearn;
    juce::GenericAudioProcessorEditor parameters;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (SkinEditor)
};
} // namespace tarvo::ui::panel
