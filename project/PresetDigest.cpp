#include "project/PresetDigest.h"

#include "project/PresetScan.h"
#include "project/RegularFile.h"
#include "project/StateSanitiser.h"
#include "project/XmlFiles.h"

#include <algorithm>

namespace tarvo
{
namespace
{
constexpr int kFirstRead = 64 * 1024; // a saved preset's head fits; each further read doubles
const juce::Identifier kMapping ("mapping");
const juce::Identifier kFavourite ("favori");

bool openable (const juce::File& file) { return isRegularFile (file) && file.getSize() <= kMaxXmlFileBytes; }

bool isUtf8 (const char* bytes, size_t size) { return juce::CharPointer_UTF8::isValidString (bytes, (int) size); }

bool markOf (const juce::XmlElement* mapping) { return mapping != nullptr && mapping->getIntAttribute (kFavourite) != 0; }

// The favourite mark of a "mapping" element's bytes.
bool markOfElement (const char* bytes, size_t size)
{
    if (! isUtf8 (bytes, size))
        return false;
    const auto mapping = StateSanitiser::parse (juce::String::fromUTF8 (bytes, (int) size));
    return markOf (mapping.get());
}

// The document's text without the bytes [from, to).
juce::String textWithout (const char* bytes, size_t size, size_t from, size_t to)
{
    return juce::String::fromUTF8 (bytes, (int) from) + juce::String::fromUTF8 (bytes + to, (int) (size - to));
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
        const auto* bytes = static_cast<const char*> (read.getData());
        const auto length = PresetScan::textLength (bytes, read.getDataSize());
        const auto outline = PresetScan::scan (bytes, length, PresetScan::Stop::afterMapping);
        if (outline.mappingClosed)
            return markOfElement (bytes + outline.mappingBegin, outline.mappingEnd - outline.mappingBegin);
        if (got < want || length < read.getDataSize() || outline.rootClosed)
            return false; // the whole text was read
    }
    return false;
}

PresetDigest readPresetDigest (const juce::File& file)
{
    PresetDigest digest;
    juce::MemoryBlock data;
    if (! openable (file) || ! file.loadFileAsData (data))
        return digest;
    const auto* bytes = static_cast<const char*> (data.getData());
    const auto length = PresetScan::textLength (bytes, data.getSize());
    if (length == 0 || ! isUtf8 (bytes, length))
        return digest;
    const auto outline = PresetScan::scan (bytes, length, PresetScan::Stop::atEnd);
    if (outline.deepest > StateSanitiser::kMaxDepth || outline.instruction || (outline.patternsFound && ! outline.patternsClosed))
        return digest;
    const auto text = outline.patternsFound ? textWithout (bytes, length, outline.patternsBegin, outline.patternsEnd)
                                            : juce::String::fromUTF8 (bytes, (int) length);
    auto document = StateSanitiser::parse (text);
    if (document == nullptr)
        return digest;
    digest.favourite = markOf (document->getChildByName (kMapping));
    digest.stepTracks = outline.stepTracks;
    StateSanitiser::sanitiseNumbers (*document);
    StateSanitiser::completeMachineParams (*document);
    digest.document = std::move (document);
    return digest;
}
} // namespace tarvo
