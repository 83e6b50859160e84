#include "fuzz/FuzzTargets.h"
#include "project/Vst3PrivateSection.h"

#include <juce_data_structures/juce_data_structures.h>

#include <cstdlib>
#include <cstring>

namespace tarvo::fuzz
{
namespace
{
constexpr char kMark[] = "JUCEPrivateData";
constexpr std::size_t kMarkBytes = sizeof (kMark) - 1;
constexpr std::size_t kTailBytes = 8 + 8 + kMarkBytes;

std::uint64_t wordAt (const std::uint8_t* bytes)
{
    std::uint64_t v = 0;
    std::memcpy (&v, bytes, sizeof v);
    return juce::ByteOrder::swapIfBigEndian (v);
}

// The plug-in's bytes followed by the section as the framework writes it.
juce::MemoryBlock writtenByTheFramework (const std::uint8_t* own, std::size_t size, bool bypassed)
{
    juce::MemoryOutputStream out;
    out.write (own, size);
    out.writeInt64 (0);
    juce::ValueTree tree (kMark);
    tree.setProperty ("Bypass", bypassed, nullptr);
    const auto before = out.getDataSize();
    tree.writeToStream (out);
    out.writeInt64 ((juce::int64) (out.getDataSize() - before));
    out << kMark;
    return out.getMemoryBlock();
}
} // namespace

void splitVst3StateBytes (const std::uint8_t* data, std::size_t size)
{
    const auto parts = splitVst3State (data, size);
    if (parts.pluginBytes > size)
        std::abort();
    if (parts.pluginBytes < size)
    {
        // A section: the mark ends the bytes and its size word says what lies between.
        if (size - parts.pluginBytes < kTailBytes || std::memcmp (data + size - kMarkBytes, kMark, kMarkBytes) != 0)
            std::abort();
        const auto tree = size - parts.pluginBytes - kTailBytes;
        if (wordAt (data + size - kMarkBytes - 8) != tree || parts.bypassed.has_value() != (tree > 0))
            std::abort();
    }
    else if (parts.bypassed.has_value())
        std::abort();

    // The same plug-in bytes with the framework's own section split back as written.
    const bool bypassed = parts.bypassed.value_or (false);
    const auto again = writtenByTheFramework (data, parts.pluginBytes, bypassed);
    const auto split = splitVst3State (again.getData(), again.getSize());
    if (split.pluginBytes != parts.pluginBytes || split.bypassed != std::optional<bool> (bypassed))
        std::abort();
}
} // namespace tarvo::fuzz
