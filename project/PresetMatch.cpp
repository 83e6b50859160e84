/*
 * Hashes preset bytes and keeps the last match under a mutex, handing it on only while its hashes
 * still fit. remember sets the file and the match together, heldFor returns a copy, and the static
 * tests work on such copies without the lock. writeInto and takeFrom carry a match through a host
 * document as hex attributes.
 */
#include "project/PresetMatch.h"

#include "editing/XmlChildren.h"

#include <cstring>
#include <vector>

namespace tarvo
{
namespace
{
const juce::Identifier kElement ("presetMatch");
const juce::Identifier kPrint ("print");
const juce::Identifier kState ("state");
const juce::Identifier kSaved ("saved");
const juce::Identifier kSamples ("samples");
constexpr int kHexDigits = 16;

juce::String hex (std::uint64_t v)
{
    // Leading zeros are put back because fromHex takes exactly 16 digits: 0x1f becomes fourteen
    // zeros and "1f".
    return juce::String::toHexString ((juce::int64) v).paddedLeft ('0', kHexDigits);
}

std::optional<std::uint64_t> fromHex (const juce::String& text)
{
    // getHexValue64 passes over characters that are not hex digits, so damaged text must be
    // refused here.
    if (text.length() != kHexDigits || ! text.containsOnly ("0123456789abcdefABCDEF"))
        return std::nullopt;
    return (std::uint64_t) text.getHexValue64();
}

} // namespace

// Eight bytes at a time, then the tail and the length.
std::uint64_t PresetMatch::printOf (const juce::MemoryBlock& bytes)
{
    constexpr std::uint64_t kPrime = 0x100000001b3ull;
    std::uint64_t h = 0xcbf29ce484222325ull;
    const auto* data = static_cast<const char*> (bytes.getData());
    const size_t size = bytes.getSize();
    size_t i = 0;
    for (; i + 8 <= size; i += 8)
    {
        std::uint64_t word;
        // memcpy reads a word at any alignment, in the machine's byte order.
        std::memcpy (&word, data + i, 8);
        h = (h ^ word) * kPrime;
        // The product carries bits only upwards; this brings high ones back down.
        h ^= h >> 29;
    }
    for (; i < size; ++i)
        h = (h ^ (std::uint8_t) data[i]) * kPrime;
    return (h ^ size) * kPrime;
}

void PresetMatch::remember (const juce::File& preset, Seen seen)
{
    const std::lock_guard<std::mutex> guard (lock);
    file = preset;
    held = seen;
}

std::optional<PresetMatch::Seen> PresetMatch::heldFor (const juce::File& preset) const
{
    const std::lock_guard<std::mutex> guard (lock);
    return preset != juce::File() && preset == file ? held : std::nullopt;
}

bool PresetMatch::madeFrom (const std::optional<Seen>& seen, std::uint64_t print, std::uint64_t state)
{
    return seen && seen->print == print && seen->state == state;
}

std::optional<std::uint64_t> PresetMatch::savedHash (const std::optional<Seen>& seen, std::uint64_t print, std::uint64_t state,
                                                     std::optional<std::uint64_t> samples)
{
    // Both sides unknown would compare equal, so `samples` must hold a value first.
    if (madeFrom (seen, print, state) && samples && seen->samples == samples)
        return seen->saved;
    return std::nullopt;
}

void PresetMatch::writeInto (juce::XmlElement& document, const juce::File& current, std::uint64_t workHash) const
{
    // Taken out before the test, so that a stale match goes even when none replaces it.
    deleteChildrenNamed (document, kElement.toString());
    const auto seen = heldFor (current);
    if (! seen || seen->state != workHash)
        return;
    auto* element = document.createNewChildElement (kElement.toString());
    element->setAttribute (kPrint, hex (seen->print));
    element->setAttribute (kState, hex (seen->state));
    element->setAttribute (kSaved, hex (seen->saved));
    if (seen->samples)
        element->setAttribute (kSamples, hex (*seen->samples));
}

std::optional<PresetMatch::Seen> PresetMatch::takeFrom (juce::XmlElement& document)
{
    std::optional<Seen> seen;
    if (const auto* element = document.getChildByName (kElement))
    {
        const auto print = fromHex (element->getStringAttribute (kPrint));
        const auto state = fromHex (element->getStringAttribute (kState));
        const auto saved = fromHex (element->getStringAttribute (kSaved));
        // A missing attribute means unknown samples; one present but malformed voids the whole
        // match.
        const bool named = element->hasAttribute (kSamples.toString());
        const auto samples = named ? fromHex (element->getStringAttribute (kSamples)) : std::nullopt;
        if (print && state && saved && (samples || ! named))
            seen = Seen { *print, *state, *saved, samples };
    }
    // Only after the reading, since `element` points into the document.
    deleteChildrenNamed (document, kElement.toString());
    return seen;
}
} // namespace tarvo
