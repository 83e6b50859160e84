#include "project/PresetHash.h"

#include "project/PluginProcessor.h"
#include "project/XmlFiles.h"

namespace tarvo
{
std::optional<std::uint64_t> presetHashOver (const juce::MemoryBlock& state, const juce::File& preset)
{
    auto document = readXmlFile (preset);
    // Too large for the stack.
    const auto twin = std::make_unique<TarvoAudioProcessor> (TarvoAudioProcessor::Instance::offline);
    if (document == nullptr || ! document->hasTagName (twin->getParameterTree().state.getType().toString()))
        return std::nullopt;
    twin->setStateInformation (state.getData(), (int) state.getSize());
    if (! twin->getPresetLoading().apply (std::move (document), preset, PresetPart::whole))
        return std::nullopt;
    return twin->getUndo().editHash();
}
} // namespace tarvo
