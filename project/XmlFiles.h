#pragma once

#include <juce_core/juce_core.h>

#include <memory>

namespace tarvo
{
// The largest XML file read (presets, sounds); a preset larger than this is refused
// before it is written, so that whatever saves loads again.
constexpr juce::int64 kMaxXmlFileBytes = 64 * 1024 * 1024;

// Reads an XML file through the one XML reader: null when the file is missing, not a
// regular file, larger than `maxBytes`, not UTF-8, not XML, cut short or nested deeper
// than 32 elements.
std::unique_ptr<juce::XmlElement> readXmlFile (const juce::File& file, juce::int64 maxBytes = kMaxXmlFileBytes);

// Why a read gave no document: the file could not be read (missing, not a regular
// file, too large, refused), its bytes are no XML the reader takes, its elements
// nest deeper than the reader's limit, or they carry more different names than it takes.
enum class XmlFault { none, unreadable, notXml, tooDeep, tooManyNames };
// The same read, telling why it failed.
std::unique_ptr<juce::XmlElement> readXmlFile (const juce::File& file, juce::int64 maxBytes, XmlFault& fault);
// The same read, handing back the bytes the document was parsed from (empty when unreadable).
std::unique_ptr<juce::XmlElement> readXmlFile (const juce::File& file, juce::int64 maxBytes, XmlFault& fault,
                                               juce::MemoryBlock& bytes);

// A file's bytes, read whole: false when it is missing, not a regular file, larger than
// `maxBytes` or unreadable.
bool readFileBytes (const juce::File& file, juce::int64 maxBytes, juce::MemoryBlock& bytes);
// Bytes through the one XML reader: null when they are not UTF-8 or no XML it takes.
std::unique_ptr<juce::XmlElement> parseXmlBytes (const juce::MemoryBlock& bytes);

// Whether a preset file carries the favourite mark: its "mapping" child has a
// non-zero integer "favori". Only the head of the file is read (readFavouriteMark).
bool isFavouritePreset (const juce::File& file);

// Flips a preset file's favourite mark (a missing "mapping" child is added at the end)
// and writes the document back in the framework's default XML form; not written when
// the document would grow past kMaxXmlFileBytes.
struct FavouriteToggle
{
    bool written = false;
    bool mark = false; // the new mark, or the one the file still holds
};
FavouriteToggle toggleFavouritePreset (const juce::File& file);
} // namespace tarvo
