#include "project/PresetSampleFiles.h"

#include "project/PresetMatch.h"
#include "project/PresetScan.h"
#include "project/SampleDocument.h"
#include "project/SamplePaths.h"
#include "project/XmlFiles.h"

#include <juce_data_structures/juce_data_structures.h>

#include <string_view>

namespace tarvo
{
namespace
{
constexpr std::string_view kStartTag = "<samples";

bool endsTagName (char c)
{
    return c == '/' || c == '>' || c == ' ' || c == '\t' || c == '\r' || c == '\n';
}

// The element's start tag, made an empty element; none unless it is the only candidate.
std::optional<juce::MemoryBlock> samplesTag (std::string_view text)
{
    const auto at = text.find (kStartTag);
    if (at == std::string_view::npos || text.find (kStartTag, at + 1) != std::string_view::npos
        || text.find ("<!") != std::string_view::npos)
        return std::nullopt;
    const auto name = at + kStartTag.size();
    if (name >= text.size() || ! endsTagName (text[name]))
        return std::nullopt;
    const auto end = PresetScan::tagEnd (text, name);
    if (end == std::string_view::npos)
        return std::nullopt;
    auto tag = text.substr (at, end - at);
    if (tag.back() == '/')
        tag.remove_suffix (1);
    juce::MemoryBlock element (tag.data(), tag.size());
    element.append ("/>", 2);
    return element;
}
} // namespace

std::uint64_t trackFilesPrint (const std::array<juce::File, TrackSamples::kTracks>& files)
{
    juce::String text;
    for (int t = 0; t < TrackSamples::kTracks; ++t)
        if (const auto& file = files[(size_t) t]; file != juce::File())
            text << t << '\n' << file.getFullPathName() << '\n';
    const auto utf8 = text.toUTF8();
    return PresetMatch::printOf (juce::MemoryBlock (utf8.getAddress(), utf8.sizeInBytes()));
}

std::optional<std::uint64_t> presetSamplesPrint (const juce::MemoryBlock& presetBytes, const juce::File& sampleFolder)
{
    const auto tag = samplesTag ({ static_cast<const char*> (presetBytes.getData()), presetBytes.getSize() });
    if (! tag)
        return std::nullopt;
    const auto element = parseXmlBytes (*tag);
    if (element == nullptr)
        return std::nullopt;
    // Read as a load reads it: through the tree, then by the sample paths' own reader.
    const auto stored = readStoredPaths (juce::ValueTree::fromXml (*element), TrackSamples::kTracks);
    SampleFolderSearch search (sampleFolder);
    std::array<juce::File, TrackSamples::kTracks> files;
    for (int t = 0; t < TrackSamples::kTracks; ++t)
        if (const auto& path = stored[(size_t) t]; ! path.isEmpty())
        {
            bool byName = false;
            files[(size_t) t] = resolveStoredSample (path.file, path.rel, sampleFolder, &search, byName);
        }
    return trackFilesPrint (files);
}
} // namespace tarvo
