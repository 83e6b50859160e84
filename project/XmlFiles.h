#pragma once

#include <juce_core/juce_core.h>

#include <memory>

namespace tarvo
{
// Reads an XML file through the guarded parser: null when the file is missing, larger
// than `maxBytes`, not UTF-8, not XML or nested deeper than 32 elements.
std::unique_ptr<juce::XmlElement> readXmlFile (const juce::File& file,
                                               juce::int64 maxBytes = 64 * 1024 * 1024);

// Whether a preset file carries the favourite mark: its "mapping" child has a
// non-zero integer "favori". False when the file does not parse.
bool isFavouritePreset (const juce::File& file);
} // namespace tarvo
