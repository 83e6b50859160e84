#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

// A walk over the bytes of a preset document that builds nothing: where its root's
// first children named "mapping" and "patterns" stand, its children named "samples",
// and which tracks have a step in the patterns, read as the framework's parser reads
// tags (blanks after '<', quoted attribute values, comments, CDATA, declarations).
// Any thread.
namespace tarvo::PresetScan
{
struct Outline
{
    std::string rootName;
    bool rootClosed = false;     // the root's end tag was read
    bool cut = false;            // the bytes end inside a tag, comment or section
    bool mappingClosed = false;  // the root's first child named "mapping", read to its end
    std::size_t mappingBegin = 0, mappingEnd = 0;   // its bytes, tags included
    bool patternsFound = false;  // the root's first child named "patterns"
    bool patternsClosed = false; // its end was read
    std::size_t patternsBegin = 0, patternsEnd = 0; // its bytes, tags included
    // The root's children named exactly "samples", as the state tree finds the element,
    // and the bytes between the first one's name and the '>' of its start tag.
    int samplesCount = 0;
    std::size_t samplesTagBegin = 0, samplesTagEnd = 0;
    int deepest = 0;             // the deepest nesting of elements
    bool instruction = false;    // a "<?" inside the patterns
    // Bit t: a "trk" element of a "pat" of the patterns, whose "i" reads t (0..31),
    // has an "st" child.
    std::uint32_t stepTracks = 0;
};

// Where a scan ends: at the end of the bytes or of the root, or once the mapping was read.
enum class Stop { atEnd, afterMapping };

// How many of the bytes the parser reads: those before the first NUL.
std::size_t textLength (const char* bytes, std::size_t size);

// Where the start tag read from `from` ends: its first '>' outside a quoted value,
// npos when the text ends first.
std::string_view::size_type tagEnd (std::string_view text, std::string_view::size_type from);

// Scans `size` bytes (the caller cuts them at a NUL, where the parser's text ends).
Outline scan (const char* bytes, std::size_t size, Stop stop);
} // namespace tarvo::PresetScan
