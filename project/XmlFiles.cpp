/*
 * Reads XML files in two stages, the whole bytes and then the parse; each shorter readXmlFile
 * passes down to the one that does both. The favourite toggle reads by the same path, changes one
 * attribute in memory and writes the whole document back.
 */
#include "project/XmlFiles.h"

#include "editing/XmlReader.h"
#include "project/FolderPaths.h"
#include "project/PresetDigest.h"
#include "project/RegularFile.h"

namespace tarvo
{
std::unique_ptr<juce::XmlElement> readXmlFile (const juce::File& file, juce::int64 maxBytes)
{
    XmlFault fault = XmlFault::none;
    return readXmlFile (file, maxBytes, fault);
}

std::unique_ptr<juce::XmlElement> readXmlFile (const juce::File& file, juce::int64 maxBytes, XmlFault& fault)
{
    juce::MemoryBlock bytes;
    return readXmlFile (file, maxBytes, fault, bytes);
}

std::unique_ptr<juce::XmlElement> readXmlFile (const juce::File& file, juce::int64 maxBytes, XmlFault& fault,
                                               juce::MemoryBlock& bytes)
{
    // Holds for the early return below; once there are bytes, the parser's outcome replaces it.
    fault = XmlFault::unreadable;
    if (! readFileBytes (file, maxBytes, bytes))
        return nullptr;
    XmlReader::Outcome outcome;
    auto document = XmlReader::parseElement (bytes.getData(), bytes.getSize(), XmlReader::kMaxDepth, &outcome);
    fault = outcome.refusal == XmlReader::Refusal::none           ? XmlFault::none
            : outcome.refusal == XmlReader::Refusal::tooDeep      ? XmlFault::tooDeep
            : outcome.refusal == XmlReader::Refusal::tooManyNames ? XmlFault::tooManyNames
                                                                  : XmlFault::notXml;
    return document;
}

bool readFileBytes (const juce::File& file, juce::int64 maxBytes, juce::MemoryBlock& bytes)
{
    bytes.reset();
    // The order matters: type and size are checked before loading, so an oversized file is not
    // brought into memory.
    if (isRegularFile (file) && file.getSize() <= maxBytes && file.loadFileAsData (bytes))
        return true;
    // A failed load may have left part of the file here; with false, callers get an empty block.
    bytes.reset();
    return false;
}

std::unique_ptr<juce::XmlElement> parseXmlBytes (const juce::MemoryBlock& bytes)
{
    return XmlReader::parseElement (bytes.getData(), bytes.getSize());
}

namespace
{
const juce::Identifier kMapping ("mapping");
const juce::Identifier kFavourite ("favori");
} // namespace

bool isFavouritePreset (const juce::File& file)
{
    return readFavouriteMark (file);
}

FavouriteToggle toggleFavouritePreset (const juce::File& file)
{
    const auto root = readXmlFile (file);
    if (root == nullptr)
        return {};
    auto* mapping = root->getChildByName (kMapping);
    if (mapping == nullptr)
        mapping = root->createNewChildElement (kMapping);
    // A missing attribute reads as 0 and becomes 1; a non-zero value, 2 for instance, counts as
    // marked and becomes 0.
    const bool mark = mapping->getIntAttribute (kFavourite) == 0;
    mapping->setAttribute (kFavourite, mark ? 1 : 0);
    const auto text = root->toString();
    if (crlfTextBytes (text) <= kMaxXmlFileBytes && writeCrlfText (file, text))
        return { true, mark };
    // The mark is read from the file again, since the one set above is only in memory.
    return { false, isFavouritePreset (file) };
}
} // namespace tarvo
