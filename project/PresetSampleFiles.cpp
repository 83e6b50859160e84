#include "project/PresetSampleFiles.h"

#include "editing/XmlReader.h"
#include "project/DocumentTree.h"
#include "project/PresetMatch.h"
#include "project/SampleDocument.h"
#include "project/SamplePaths.h"
#include "project/StateDocument.h"

namespace tarvo
{
namespace
{
constexpr const char* kSamples = "samples";

// The root's first "samples" child, as the state tree finds it by its exact name (a load
// drops the others); none when the bytes are no state document the load takes, or the
// root has no such child.
std::unique_ptr<juce::XmlElement> samplesElement (const juce::MemoryBlock& bytes)
{
    const auto parsed = XmlReader::parse (bytes.getData(), bytes.getSize());
    const auto root = parsed->root();
    if (! parsed->ok() || ! XmlReader::hasTag (root, StateDocument::kStateType))
        return nullptr;
    return XmlReader::toElement (root.child (kSamples));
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
    const auto element = samplesElement (presetBytes);
    if (element == nullptr)
        return std::nullopt;
    // Read as a load reads it: through the tree, then by the sample paths' own reader
    // (paths are text, which the clean-up of numbers leaves as written).
    const auto stored = readStoredPaths (DocumentTree::fromXml (*element), TrackSamples::kTracks);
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
