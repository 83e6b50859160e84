#pragma once

#include <cstddef>
#include <cstdint>

namespace juce
{
class MemoryBlock;
class XmlElement;
}

class TarvoAudioProcessor;

namespace tarvo::fuzz
{
// Feeds bytes to the state reader as a host would: as a packed state, then as
// document text packed the way a host stores it; then saves the state again.
// True when the state saved afterwards reads back as a whole document (not saved when
// neither form was taken).
bool feedStateReader (TarvoAudioProcessor& processor, const std::uint8_t* data, std::size_t size);

// The bytes framed as a host stores document text: tag, length, the bytes and a NUL.
juce::MemoryBlock packText (const std::uint8_t* data, std::size_t size);

// Whether a saved state is a whole document: root "TARVO" with a mapping and every pattern.
bool isWholeDocument (const juce::XmlElement* xml);
} // namespace tarvo::fuzz
