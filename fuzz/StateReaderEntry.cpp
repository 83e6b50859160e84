/*
 * Feeds the same bytes to the processor's state loader raw and then packed, and tells whether the
 * state saved afterwards is a whole document. Input that leaves the state tree in place counts as
 * success without a save.
 */
#include "fuzz/StateReaderEntry.h"

#include "project/PluginProcessor.h"

namespace tarvo::fuzz
{
namespace
{
constexpr juce::uint32 kPackedTag = 0x21324356;
} // namespace

juce::MemoryBlock packText (const std::uint8_t* data, std::size_t size)
{
    juce::MemoryOutputStream out;
    out.writeInt ((int) kPackedTag);
    // The stored length includes the closing zero byte: 5 bytes of text store 6.
    out.writeInt ((int) size + 1);
    out.write (data, size);
    out.writeByte (0);
    return out.getMemoryBlock();
}

bool isWholeDocument (const juce::XmlElement* xml)
{
    if (xml == nullptr || ! xml->hasTagName ("TARVO") || xml->getChildByName ("mapping") == nullptr)
        return false;
    const auto* patterns = xml->getChildByName ("patterns");
    return patterns != nullptr && patterns->getNumChildElements() >= PatternBank::kPatterns;
}

bool feedStateReader (TarvoAudioProcessor& processor, const std::uint8_t* data, std::size_t size)
{
    // Half the int range leaves room for the 9 bytes packing adds.
    if (size > (std::size_t) std::numeric_limits<int>::max() / 2)
        return false;
    // Comparing ValueTrees tests identity, not content, and this copy keeps the old tree alive for
    // it.
    const auto tree = processor.getParameterTree().state;
    processor.setStateInformation (data, (int) size);
    const auto packed = packText (data, size);
    processor.setStateInformation (packed.getData(), (int) packed.getSize());
    // A load replaces the state tree: bytes that neither form took left the state as it was.
    if (processor.getParameterTree().state == tree)
        return true;
    juce::MemoryBlock saved;
    processor.getStateInformation (saved);
    processor.getUndo().tick (processor.getClock().nowMs());
    return isWholeDocument (StateDocument::unpack (saved.getData(), (int) saved.getSize()).get());
}
} // namespace tarvo::fuzz
