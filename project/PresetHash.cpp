/*
 * Finds the hash by doing the load for real in an offline twin processor: the caller's state is
 * packed and set into the twin, the preset is applied over it, and the twin's edit hash is read.
 * The state must go in first, because what a load keeps is taken from the instance it lands on.
 */
#include "project/PresetHash.h"

#include "project/PluginProcessor.h"
#include "project/PresetSampleFiles.h"
#include "project/XmlFiles.h"

#include <atomic>

namespace tarvo
{
namespace
{
std::atomic<std::uint64_t> comparisons { 0 };
}

std::uint64_t presetComparisonsMade() noexcept
{
    return comparisons.load();
}

std::optional<std::uint64_t> presetHashOver (StateDocument& state, const juce::MemoryBlock& presetBytes,
                                             const juce::File& preset, std::uint64_t* trackFiles)
{
    auto document = parseXmlBytes (presetBytes);
    if (document == nullptr)
        return std::nullopt;
    // Too large for the stack.
    const auto twin = std::make_unique<TarvoAudioProcessor> (TarvoAudioProcessor::Instance::offline);
    // Counted as soon as the twin exists, so a document refused just below for its type counts
    // too.
    ++comparisons;
    if (! document->hasTagName (twin->getParameterTree().state.getType().toString()))
        return std::nullopt;
    // A preset with patterns replaces every one of them: the state's own are not built
    // into the twin, only to be replaced.
    const auto current = state.asXml (StateDocument::hasPatterns (*document) ? StateDocument::PatternContent::currentOnly
                                                                             : StateDocument::PatternContent::whole);
    if (current == nullptr)
        return std::nullopt;
    juce::MemoryBlock packed;
    StateDocument::pack (*current, packed);
    twin->setStateInformation (packed.getData(), (int) packed.getSize());
    if (! twin->getPresetLoading().apply (std::move (document), preset, PresetPart::whole))
        return std::nullopt;
    // Written only after a successful load: on every earlier return the caller's value stays as it
    // was.
    if (trackFiles != nullptr)
        *trackFiles = trackFilesPrint (twin->getSamples().trackFiles());
    return twin->getUndo().editHash();
}
} // namespace tarvo
