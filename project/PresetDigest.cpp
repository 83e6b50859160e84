#include "project/PresetDigest.h"

#include "editing/XmlReader.h"
#include "project/RegularFile.h"
#include "project/StateSanitiser.h"
#include "project/XmlFiles.h"

#include <limits>
#include <optional>

namespace tarvo
{
namespace
{
constexpr int kFirstRead = 64 * 1024; // a saved preset's head fits; each further read doubles
constexpr const char* kMapping = "mapping";
constexpr const char* kPatterns = "patterns";
const juce::Identifier kFavourite ("favori");

bool openable (const juce::File& file) { return isRegularFile (file) && file.getSize() <= kMaxXmlFileBytes; }

bool markOf (const juce::XmlElement* mapping) { return mapping != nullptr && mapping->getIntAttribute (kFavourite) != 0; }

bool markOf (pugi::xml_node mapping)
{
    const auto element = XmlReader::toElement (mapping);
    return markOf (element.get());
}

// Which tracks have a step, read from the parsed patterns as SoundDocument::stepTracks
// reads the element tree: a "trk" of a "pat" whose "i" reads t (0..31) with an "st" child.
std::uint32_t stepTracksOf (pugi::xml_node patterns)
{
    std::uint32_t tracks = 0;
    for (const auto pat : patterns.children())
    {
        if (! XmlReader::hasTag (pat, "pat"))
            continue;
        for (const auto trk : pat.children())
        {
            if (! XmlReader::hasTag (trk, "trk"))
                continue;
            const auto* i = XmlReader::attributeValue (trk, "i");
            const int t = i != nullptr ? juce::String::fromUTF8 (i).getIntValue() : -1;
            if (t >= 0 && t < 32 && XmlReader::childByName (trk, "st"))
                tracks |= 1u << t;
        }
    }
    return tracks;
}

// The mark as the first `size` bytes of a file tell it; none while more of the file is
// needed. Only the text before a byte that is NUL or not UTF-8 is parsed, as far as it
// goes, without a depth limit: the reader builds nodes in the order of the text, so a
// "mapping" child that a later node follows was read whole, as a whole parse reads it,
// whatever follows it.
std::optional<bool> markInHead (const char* bytes, std::size_t size, bool whole)
{
    const auto length = XmlReader::validTextLength (bytes, size);
    // Less than a character short of the end, the head may end inside one.
    const bool textEnds = whole || size - length >= 4 || (length < size && bytes[length] == 0);
    const auto parsed = XmlReader::parse (bytes, length, std::numeric_limits<int>::max());
    const auto mapping = XmlReader::childByName (parsed->root(), kMapping);
    if (parsed->ok() || (mapping && mapping.next_sibling()))
        return markOf (mapping);
    if (textEnds || parsed->outcome.refusal != XmlReader::Refusal::notXml)
        return false;
    return std::nullopt;
}
} // namespace

bool readFavouriteMark (const juce::File& file)
{
    if (! openable (file))
        return false;
    juce::FileInputStream in (file);
    if (! in.openedOk())
        return false;
    juce::MemoryOutputStream read;
    for (int want = kFirstRead; read.getDataSize() <= (size_t) kMaxXmlFileBytes; want *= 2)
    {
        const auto got = read.writeFromInputStream (in, want);
        if (const auto mark = markInHead (static_cast<const char*> (read.getData()), read.getDataSize(), got < want))
            return *mark;
    }
    return false;
}

PresetDigest readPresetDigest (const juce::File& file)
{
    PresetDigest digest;
    juce::MemoryBlock data;
    if (! openable (file) || ! file.loadFileAsData (data))
        return digest;
    const auto parsed = XmlReader::parse (data.getData(), data.getSize());
    if (! parsed->ok())
        return digest;
    const auto root = parsed->root();
    const auto patterns = XmlReader::childByName (root, kPatterns);
    auto document = XmlReader::toElement (root, patterns);
    digest.favourite = markOf (document->getChildByName (kMapping));
    digest.stepTracks = stepTracksOf (patterns);
    StateSanitiser::sanitiseNumbers (*document);
    StateSanitiser::completeMachineParams (*document);
    digest.document = std::move (document);
    return digest;
}
} // namespace tarvo
