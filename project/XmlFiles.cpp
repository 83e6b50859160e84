#include "project/XmlFiles.h"

#include "project/FolderPaths.h"
#include "project/PresetDigest.h"
#include "project/RegularFile.h"
#include "project/StateSanitiser.h"

namespace tarvo
{
std::unique_ptr<juce::XmlElement> readXmlFile (const juce::File& file, juce::int64 maxBytes)
{
    XmlFault fault = XmlFault::none;
    return readXmlFile (file, maxBytes, fault);
}

std::unique_ptr<juce::XmlElement> readXmlFile (const juce::File& file, juce::int64 maxBytes, XmlFault& fault)
{
    fault = XmlFault::unreadable;
    juce::MemoryBlock bytes;
    if (! isRegularFile (file) || file.getSize() > maxBytes || ! file.loadFileAsData (bytes))
        return nullptr;
    fault = XmlFault::notXml;
    const auto* data = static_cast<const char*> (bytes.getData());
    const auto size = (int) bytes.getSize();
    if (size <= 0 || ! juce::CharPointer_UTF8::isValidString (data, size))
        return nullptr;
    auto document = StateSanitiser::parse (juce::String::fromUTF8 (data, size));
    fault = document != nullptr ? XmlFault::none : XmlFault::notXml;
    return document;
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
    const bool mark = mapping->getIntAttribute (kFavourite) == 0;
    mapping->setAttribute (kFavourite, mark ? 1 : 0);
    const auto text = root->toString();
    if (crlfTextBytes (text) <= kMaxXmlFileBytes && writeCrlfText (file, text))
        return { true, mark };
    return { false, isFavouritePreset (file) };
}
} // namespace tarvo
