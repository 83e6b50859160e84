#include "project/PresetSampleFiles.h"

#include "project/PresetMatch.h"
#include "project/PresetScan.h"
#include "project/SampleDocument.h"
#include "project/SamplePaths.h"
#include "project/StateSanitiser.h"
#include "project/XmlFiles.h"

#include <juce_data_structures/juce_data_structures.h>

#include <string_view>

namespace tarvo
{
namespace
{
constexpr std::string_view kName = "samples";

bool blankOrWide (char c) { return c == ' ' || (c >= '\t' && c <= '\r') || (unsigned char) c >= 0x80; }

// Whether a "samples" that may be a tag's name stands beside a character beyond ASCII:
// whether the parser takes one for a blank or a letter depends on the locale.
bool nameBesideWideCharacter (std::string_view text)
{
    for (auto at = text.find (kName); at != std::string_view::npos; at = text.find (kName, at + 1))
    {
        const auto after = at + kName.size();
        bool wide = after < text.size() && (unsigned char) text[after] >= 0x80;
        auto p = at;
        for (; p > 0 && blankOrWide (text[p - 1]); --p)
            wide = wide || (unsigned char) text[p - 1] >= 0x80;
        if (wide && p > 0 && text[p - 1] == '<')
            return true;
    }
    return false;
}

// The root's one "samples" element, as its start tag made an empty element; none when the
// root has none or more than one, or the text holds any "<!" (a comment, a section or a
// declaration), does not end its root or may name one as only some locales read it.
std::optional<juce::MemoryBlock> samplesTag (const juce::MemoryBlock& bytes)
{
    const auto* data = static_cast<const char*> (bytes.getData());
    const std::string_view text (data, PresetScan::textLength (data, bytes.getSize()));
    if (text.find ("<!") != std::string_view::npos || nameBesideWideCharacter (text))
        return std::nullopt;
    const auto outline = PresetScan::scan (text.data(), text.size(), PresetScan::Stop::atEnd);
    if (outline.cut || ! outline.rootClosed || outline.samplesCount != 1)
        return std::nullopt;
    auto tag = text.substr (outline.samplesTagBegin, outline.samplesTagEnd - outline.samplesTagBegin);
    if (! tag.empty() && tag.back() == '/')
        tag.remove_suffix (1);
    juce::MemoryBlock element ("<", 1);
    element.append (kName.data(), kName.size());
    element.append (tag.data(), tag.size());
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
    const auto tag = samplesTag (presetBytes);
    if (! tag)
        return std::nullopt;
    const auto element = parseXmlBytes (*tag);
    if (element == nullptr)
        return std::nullopt;
    // Read as a load reads it: cleaned, through the tree, then by the sample paths' own reader.
    StateSanitiser::sanitiseNumbers (*element);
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
