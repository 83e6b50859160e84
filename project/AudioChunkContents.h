#pragma once

#include <juce_core/juce_core.h>

namespace tarvo
{
// A chunk id as read big-endian from the file ("COMT", "smpl").
constexpr juce::uint32 chunkId (const char (&s)[5])
{
    return (juce::uint32) (unsigned char) s[0] << 24 | (juce::uint32) (unsigned char) s[1] << 16
           | (juce::uint32) (unsigned char) s[2] << 8 | (juce::uint32) (unsigned char) s[3];
}

// Whether the entries of one chunk fit inside it, for the chunks whose entries the
// framework's readers walk past the chunk's end: AIFF "COMT" and "MARK" (every entry a
// 16-bit count claims: a 43-byte file claiming 65,326 comments) and the entries of a WAV
// "adtl" "LIST" (one shorter than its fixed fields has the rest of the file read as its
// text). Such a chunk is refused, as is one too short to hold its count. Other chunks
// pass: the WAV "smpl" and "cue " readers stop at the chunk's end whatever count they
// find, and allocate by the chunk's size, which the chunk table check keeps within the
// file. The stream stands at the chunk's content, whose declared size lies within the
// file; reads only the entries' headers, in time linear in the chunk's size.
bool chunkContentFits (juce::InputStream& in, juce::uint32 type, juce::int64 size, bool bigEndian);
} // namespace tarvo
