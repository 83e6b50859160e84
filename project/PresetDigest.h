#pragma once

#include <juce_core/juce_core.h>

#include <cstdint>
#include <memory>

namespace tarvo
{
// What the preset lists need of a preset file, read without building its patterns:
// the document without its "patterns" element, cleaned as a state load cleans it
// (numbers, machine parameters), and which tracks have a step in any pattern.
struct PresetDigest
{
    // Null when the file is missing, not a regular file, larger than kMaxXmlFileBytes,
    // not UTF-8, not XML, cut short or nested deeper than 32 elements.
    std::shared_ptr<const juce::XmlElement> document;
    bool favourite = false;       // the "mapping" child's integer "favori" is not 0
    std::uint32_t stepTracks = 0; // bit t: a "trk" of track t has an "st" in some "pat"
};

// Reads the head of a preset file, up to the end of its "mapping" child (which stands
// before the patterns), for the favourite mark: the "mapping" child's integer "favori"
// is not 0. The head is parsed as the whole file is; false when no whole "mapping" child
// is read, or the head is refused (not UTF-8, nested too deep), whatever follows it.
bool readFavouriteMark (const juce::File& file);

// Reads the whole file; the patterns are walked over, not built.
PresetDigest readPresetDigest (const juce::File& file);
} // namespace tarvo
