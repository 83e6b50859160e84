#include "project/AudioChunkCheck.h"

#include "project/AudioChunkContents.h"

namespace tarvo
{
namespace
{
// The headers and entries are read a few bytes at a time: through a buffer, not a system call each.
constexpr int kBufferBytes = 4096;

juce::uint32 readId (juce::InputStream& in) { return (juce::uint32) in.readIntBigEndian(); }
juce::uint32 readSize (juce::InputStream& in, bool bigEndian)
{
    return (juce::uint32) (bigEndian ? in.readIntBigEndian() : in.readInt());
}

struct Layout
{
    bool bigEndian = false;
    juce::int64 end = 0;      // where the reader stops walking chunks
    juce::int64 dataSize = -1; // RF64: the sound data's size from "ds64"
};

// Walks the chunks from the stream's position up to `layout.end`, as the framework's
// readers do; false when a chunk other than the sound data runs past the file's end, or
// its entries past the chunk's.
bool walk (juce::InputStream& in, const Layout& layout, juce::uint32 soundChunk)
{
    const auto fileSize = in.getTotalLength();
    // The readers read a chunk whose header starts before the end, even one that ends past it.
    while (in.getPosition() < layout.end && in.getPosition() + 8 <= fileSize)
    {
        const auto type = readId (in);
        juce::int64 size = readSize (in, layout.bigEndian);
        if (type == soundChunk && layout.dataSize > 0)
            size = layout.dataSize;
        const auto start = in.getPosition();
        if (start + size > fileSize)
            return type == soundChunk; // a cut file: nothing after its sound data is read
        if (! chunkContentFits (in, type, size, layout.bigEndian))
            return false;
        if (! in.setPosition (start + size + (size & 1)))
            return true;
    }
    return true;
}

bool tableFits (juce::InputStream& in)
{
    const auto fileSize = in.getTotalLength();
    if (fileSize < 12 || ! in.setPosition (0))
        return true;
    const auto first = readId (in);
    if (first == chunkId ("FORM"))
    {
        Layout layout { true, 8 + (juce::int64) readSize (in, true) };
        in.skipNextBytes (4);
        return walk (in, layout, chunkId ("SSND"));
    }
    if (first != chunkId ("RIFF") && first != chunkId ("RF64"))
        return true;
    Layout layout { false, 8 + (juce::int64) readSize (in, false) };
    if (readId (in) != chunkId ("WAVE"))
        return true;
    if (first == chunkId ("RF64"))
    {
        if (readId (in) != chunkId ("ds64"))
            return true;
        const auto size = (juce::int64) readSize (in, false);
        const auto chunkEnd = in.getPosition() + size + (size & 1);
        if (size < 28 || chunkEnd > fileSize)
            return size < 28; // the reader refuses a short "ds64" itself
        const auto riffSize = in.readInt64();
        layout.end = riffSize < 0 ? fileSize : 8 + riffSize; // the reader takes it unsigned
        layout.dataSize = in.readInt64();
        in.setPosition (chunkEnd);
    }
    return walk (in, layout, chunkId ("data"));
}
} // namespace

bool chunkTableFits (juce::InputStream& in)
{
    juce::BufferedInputStream buffered (in, kBufferBytes);
    return tableFits (buffered);
}
} // namespace tarvo
