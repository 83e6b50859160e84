#pragma once

#include "engine/PluginProcessor.h"

#include <juce_audio_processors/juce_audio_processors.h>

namespace tarvo::ui::perso
{
// The editor window in its minimal form: the framework's generic parameter
// view at the panel's opening size. It executes learned MIDI commands for the
// processor while it is open (none yet: the panel's controls come later).
class SkinEditor : public juce::AudioProcessorEditor, public TarvoAudioProcessor::ExecuteurMidi
{
public:
    explicit SkinEditor (TarvoAudioProcessor& processor);
    ~SkinEditor() override;

    void resized() override;
    void commandeMidi (int command, Geste gesture, int value) override;
    void potardMidi (int knob, float value) override;

private:
    TarvoAudioProcessor& owner;
    juce::GenericAudioProcessorEditor parameters;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (SkinEditor)
};
} // namespace tarvo::ui::perso
