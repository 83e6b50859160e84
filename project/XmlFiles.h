#pragma once

#include <juce_core/juce_core.h>

#include <memory>

namespace tarvo
{
// Reads an XML file through the guarded parser: null when the file is missing, larger
// than `maxBytes`, not UTF-8, not XML, cut short or nested deeper than 32 elements.
std::unique_ptr<juce::XmlElement> readXmlFile (const juce::File& file,
                                               juce::int64 maxBytes = 64 * 1024 * 1024);

// Whether a preset file carries the favourite mark: its "mapping" child has a
// non-zero integer "favori". False when the file does not parse.
bool isFavouritePreset (const juce::File& file);

// Flips a preset file's favourite mark (a missing "mapping" child is added at the end)
// and writes the document back in the framework's default XML form.
struct FavouriteToggle
{
    bool written = false;
    bool mark = false; // the new mark, or the one the file still holds
};
FavouriteToggle toggleFavouritePreset (const juce::File& file);

// The files of the list, in order, that exist and are not favourites.
juce::Array<juce::File> nonFavouritePresets (const juce::Array<juce::File>& files);
} // namespace tarvo
