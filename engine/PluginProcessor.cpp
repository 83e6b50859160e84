#include "engine/PluginProcessor.h"

juce::AudioProcessor::BusesProperties TarvoAudioProcessor::makeBuses()
{
    return juce::AudioProcessor::BusesProperties()
        .withInput ("Input", juce::AudioChannelSet::stereo(), false)
        .withOutput ("Output", juce::AudioChannelSet::stereo(), true);
}

TarvoAudioProcessor::TarvoAudioProcessor() : juce::AudioProcessor (makeBuses()) {}

void TarvoAudioProcessor::prepareToPlay (double, int) {}

bool TarvoAudioProcessor::isBusesLayoutSupported (const BusesLayout& layouts) const
{
    const auto out = layouts.getMainOutputChannelSet();
    return out == juce::AudioChannelSet::stereo() || out == juce::AudioChannelSet::mono();
}

void TarvoAudioProcessor::processBlock (juce::AudioBuffer<float>& buffer, juce::MidiBuffer&)
{
    juce::ScopedNoDenormals noDenormals;
    buffer.clear();
}

juce::AudioProcessorEditor* TarvoAudioProcessor::createEditor()
{
    return new juce::GenericAudioProcessorEditor (*this);
}

void TarvoAudioProcessor::getStateInformation (juce::MemoryBlock& destData)
{
    juce::XmlElement state ("TARVO");
    copyXmlToBinary (state, destData);
}

void TarvoAudioProcessor::setStateInformation (const void* data, int sizeInBytes)
{
    juce::ignoreUnused (getXmlFromBinary (data, sizeInBytes));
}

juce::AudioProcessor* JUCE_CALLTYPE createPluginFilter()
{
    return new TarvoAudioProcessor();
}
