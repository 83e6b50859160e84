#include "project/XmlFiles.h"

#include "project/StateSanitiser.h"

namespace tarvo
{
std::unique_ptr<juce::XmlElement> readXmlFile (const juce::File& file, juce::int64 maxBytes)
{
    if (! file.existsAsFile() || file.getSize() > maxBytes)
        return nullptr;
    juce::MemoryBlock bytes;
    if (! file.loadFileAsData (bytes))
        return nullptr;
    const auto* data = static_cast<const char*> (bytes.getData());
    const auto size = (int) bytes.getSize();
    if (size <= 0 || ! juce::CharPointer_UTF8::isValidString (data, size))
        return nullptr;
    return StateSanitiser::parse (juce::String::fromUTF8 (data, size));
}

bool isFavouritePreset (const juce::File& file)
{
    const auto root = readXmlFile (file);
    const auto* mapping = root != nullptr ? root->getChildByName ("mapping") : nullptr;
    return mapping != nullptr && mapping->getIntAttribute ("favori") != 0;
}
} // namespace tarvo
