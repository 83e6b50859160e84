#include "project/AudioChunkContents.h"

namespace tarvo
{
namespace
{
// The entries of a chunk taken one after another from its content's start.
class EntryWalk
{
public:
    EntryWalk (juce::InputStream& s, juce::int64 size) : in (s), start (s.getPosition()), limit (size + (size & 1)) {}

    // Moves past `bytes` more; false when that runs past the chunk (its pad byte included).
    bool take (juce::int64 bytes)
    {
        at += bytes;
        return at <= limit;
    }
    bool seek() { return in.setPosition (start + at); }
    bool done() const { return at >= limit; }

private:
    juce::InputStream& in;
    juce::int64 start, limit, at = 0;
};

// AIFF "COMT" and "MARK": a 16-bit count; per entry six fixed bytes (a time stamp and a
// marker id, or an id and a position), a length field of `lengthBytes`, then the text, which
// with its length field takes an even number of bytes.
bool textEntriesFit (juce::InputStream& in, juce::int64 size, int lengthBytes)
{
    if (size < 2)
        return false;
    EntryWalk walk (in, size);
    walk.take (2);
    const int count = (juce::uint16) in.readShortBigEndian();
    for (int i = 0; i < count; ++i)
    {
        if (! walk.take (6 + lengthBytes))
            return false;
        in.skipNextBytes (6);
        const int length = lengthBytes == 2 ? (int) (juce::uint16) in.readShortBigEndian() : (int) (juce::uint8) in.readByte();
        const int text = ((lengthBytes + length + 1) & ~1) - lengthBytes;
        if (! walk.take (text) || ! walk.seek())
            return false;
    }
    return true;
}

bool commentsFit (juce::InputStream& in, juce::int64 size) { return textEntriesFit (in, size, 2); }
bool markersFit (juce::InputStream& in, juce::int64 size) { return textEntriesFit (in, size, 1); }

// The fixed fields before the text of an "adtl" entry: a label and a note hold a cue id,
// a labelled text twenty bytes. The reader takes the rest of the entry as text, and the
// whole rest of the file when the entry is shorter than its fields.
struct AdtlEntry
{
    juce::uint32 type;
    juce::int64 fixedBytes;
};
constexpr AdtlEntry kAdtlEntries[] = { { chunkId ("labl"), 4 }, { chunkId ("note"), 4 }, { chunkId ("ltxt"), 20 } };

juce::int64 fixedBytesOf (juce::uint32 type)
{
    for (const auto& e : kAdtlEntries)
        if (e.type == type)
            return e.fixedBytes;
    return 0;
}

// WAV "LIST" of type "adtl": entries with their own sizes, each within the list. Other
// lists pass: the reader keeps each of their entries within the list itself.
bool listFits (juce::InputStream& in, juce::int64 size)
{
    EntryWalk walk (in, size);
    if (size < 4 || (juce::uint32) in.readIntBigEndian() != chunkId ("adtl"))
        return true;
    walk.take (4);
    while (! walk.done())
    {
        if (! walk.take (8))
            return false;
        const auto type = (juce::uint32) in.readIntBigEndian();
        const auto length = (juce::int64) (juce::uint32) in.readInt();
        if (length < fixedBytesOf (type) || ! walk.take (length + (length & 1)) || ! walk.seek())
            return false;
    }
    return true;
}

struct ContentCheck
{
    juce::uint32 type;
    bool bigEndian;
    bool (*fits) (juce::InputStream&, juce::int64);
};
constexpr ContentCheck kContentChecks[] = {
    { chunkId ("COMT"), true, commentsFit },
    { chunkId ("MARK"), true, markersFit },
    { chunkId ("LIST"), false, listFits },
};
} // namespace

bool chunkContentFits (juce::InputStream& in, juce::uint32 type, juce::int64 size, bool bigEndian)
{
    for (const auto& check : kContentChecks)
        if (check.type == type && check.bigEndian == bigEndian)
            return check.fits (in, size);
    return true;
}
} // namespace tarvo
