/*
 * Gives the layout tests a real parameter tree without the plug-in's audio code. Building the host
 * creates the tree from the requested-machine array; tests then look parameters up by id, set them
 * in physical units and change the array to see the texts follow. The audio, editor, program and
 * state overrides do nothing.
 */
#pragma once

#include "machines/ParamLayoutHost.h"
#include <juce_audio_processors/juce_audio_processors.h>
#include <stdexcept>

// A bare processor that owns a parameter tree built from the host layout, with its requested-machine array.
class ParamTreeHost : public juce::AudioProcessor
{
public:
    // Must stay declared before the tree: members are built in order, and the layout is created
    // from this array.
    tarvo::RequestedMachines requested {};
    juce::AudioProcessorValueTreeState tree { *this, nullptr, "TARVO", tarvo::createParameterLayout (requested) };

    juce::RangedAudioParameter& param (const juce::String& id)
    {
        // An unknown id gives null; throwing makes the test fail with the id in the message.
        auto* p = tree.getParameter (id);
        if (p == nullptr)
            throw std::runtime_error (("no parameter " + id).toStdString());
        return *p;
    }

    // Sets a parameter from a value in its own units.
    void set (const juce::String& id, float value)
    {
        auto& p = param (id);
        // The parameter expects a normalised value, hence the conversion, which also applies the
        // range's snapping.
        p.setValueNotifyingHost (p.convertTo0to1 (value));
    }

    using juce::AudioProcessor::processBlock;

    const juce::String getName() const override { return "ParamTreeHost"; }
    void prepareToPlay (double, int) override {}
    void releaseResources() override {}
    void processBlock (juce::AudioBuffer<float>&, juce::MidiBuffer&) override {}
    double getTailLengthSeconds() const override { return 0.0; }
    bool acceptsMidi() const override { return false; }
    bool producesMidi() const override { return false; }
    juce::AudioProcessorEditor* createEditor() override { return nullptr; }
    bool hasEditor() const override { return false; }
    int getNumPrograms() override { return 1; }
    int getCurrentProgram() override { return 0; }
    void setCurrentProgram (int) override {}
    const juce::String getProgramName (int) override { return {}; }
    void changeProgramName (int, const juce::String&) override {}
    void getStateInformation (juce::MemoryBlock&) override {}
    void setStateInformation (const void*, int) override {}
};
