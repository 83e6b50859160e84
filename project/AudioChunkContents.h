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
// framework's readers walk by a count or by their own sizes: AIFF "COMT" and "MARK",
// WAV "smpl", "cue " and an "adtl" "LIST". The readers walk every entry a count claims,
// past the chunk's end (a 43-byte file claiming 65,326 comments); such a chunk is
// refused, as is one too short to hold its count. Other chunks pass. The stream stands
// at the chunk's content, whose declared size lies within the file; reads only the
// entries' headers, in time linear in the chunk's size.
bool chunkContentFits (juce::InputStream& in, juce::uint32 type, juce::int64 size, bool bigEndian);
} // namespace tarvo
