#pragma once

#include "machines/ParamLayoutHost.h"
#include <juce_audio_processors/juce_audio_processors.h>

// Placeholder processor: loads in a host with the instrument's buses and
// host parameters and renders silence until the engine replaces it.
class TarvoAudioProcessor : public juce::AudioProcessor
{
public:
    TarvoAudioProcessor();
    ~TarvoAudioProcessor() override = default;

    void prepareToPlay (double sampleRate, int samplesPerBlock) override;
    void releaseResources() override {}
    bool isBusesLayoutSupported (const BusesLayout& layouts) const override;
    void processBlock (juce::AudioBuffer<float>&, juce::MidiBuffer&) override;
    using juce::AudioProcessor::processBlock;

    juce::AudioProcessorEditor* createEditor() override;
    bool hasEditor() const override { return true; }

    const juce::String getName() const override { return "TARVO"; }
    bool acceptsMidi() const override { return true; }
    bool producesMidi() const override { return false; }
    bool isMidiEffect() const override { return false; }
    double getTailLengthSeconds() const override { return 0.0; }

    int getNumPrograms() override { return 1; }
    int getCurrentProgram() override { return 0; }
    void setCurrentProgram (int) override {}
    const juce::String getProgramName (int) override { return {}; }
    void changeProgramName (int, const juce::String&) override {}

    void getStateInformation (juce::MemoryBlock& destData) override;
    void setStateInformation (const void* data, int sizeInBytes) override;

    tarvo::RequestedMachines requestedMachine {};
    juce::AudioProcessorValueTreeState apvts { *this, nullptr, "TARVO", tarvo::createParameterLayout (requestedMachine) };

private:
    static BusesProperties makeBuses();

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (TarvoAudioProcessor)
};
