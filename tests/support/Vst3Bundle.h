#pragma once

#include <juce_audio_processors/juce_audio_processors.h>

#include <memory>

namespace tarvo::test
{
// The built VST3 bundle, loaded through the framework's VST3 hosting as a host loads it; null when it does not load.
inline std::unique_ptr<juce::AudioPluginInstance> loadBundle (double rate = 48000.0, int block = 512)
{
    juce::VST3PluginFormat format;
    juce::OwnedArray<juce::PluginDescription> found;
    format.findAllTypesForFile (found, TARVO_VST3_BUNDLE);
    juce::String error;
    return found.size() == 1 ? format.createInstanceFromDescription (*found.getFirst(), rate, block, error) : nullptr;
}

// What the host keeps: the component's bytes in base64 inside "VST3PluginState".
inline juce::MemoryBlock hostForm (const juce::MemoryBlock& component)
{
    juce::XmlElement head ("VST3PluginState");
    head.createNewChildElement ("IComponent")->addTextElement (component.toBase64Encoding());
    juce::MemoryBlock packed;
    juce::AudioProcessor::copyXmlToBinary (head, packed);
    return packed;
}

// The component's bytes of the state a loaded bundle gives its host.
inline juce::MemoryBlock componentOf (juce::AudioPluginInstance& plugin)
{
    juce::MemoryBlock packed, component;
    plugin.getStateInformation (packed);
    if (const auto head = juce::AudioProcessor::getXmlFromBinary (packed.getData(), (int) packed.getSize()))
        if (const auto* child = head->getChildByName ("IComponent"))
            component.fromBase64Encoding (child->getAllSubText());
    return component;
}
} // namespace tarvo::test
