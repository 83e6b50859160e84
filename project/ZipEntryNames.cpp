/*
 * Collects entry names from a zip's central directory in two passes over the stream: a backwards
 * search for the end record, which gives the directory's offset and entry count, then a forward
 * walk from header to header. Names stay raw bytes, and a directory cut short ends the walk with
 * the names read so far.
 */
#include "project/ZipEntryNames.h"

#include <cstring>

namespace korvel
{
namespace
{
constexpr int kEndOfDirectory = 0x06054b50, kDirectoryEntry = 0x02014b50;
constexpr int kEndBytes = 22, kEntryBytes = 46, kBufferBytes = 8192;
constexpr juce::int64 kSearchedBytes = 1048576;

juce::uint16 le16 (const char* p) { return juce::ByteOrder::littleEndianShort (p); }
juce::uint32 le32 (const char* p) { return juce::ByteOrder::littleEndianInt (p); }

struct Directory
{
    juce::int64 offset = 0;
    int entries = 0;
};

// The end record at `at`, read into `buffer` as the framework reads it, and the offset it
// gives, moved back onto the entry's signature where the pack points just past it.
Directory directoryAt (juce::InputStream& in, juce::int64 at, char* buffer)
{
    in.setPosition (at);
    in.read (buffer, kEndBytes);
    Directory d { (juce::int64) le32 (buffer + 16), le16 (buffer + 10) };
    // Below 4, stepping back by a signature's length would seek before the start.
    if (d.offset >= 4)
    {
        in.setPosition (d.offset);
        if (in.readInt() != kDirectoryEntry)
        {
            in.setPosition (d.offset - 4);
            if (in.readInt() == kDirectoryEntry)
                d.offset -= 4;
        }
    }
    return d;
}

// The end record searched backwards in windows from the end, the framework's way.
Directory findDirectory (juce::InputStream& input)
{
    juce::BufferedInputStream in (input, kBufferBytes);
    in.setPosition (in.getTotalLength());
    auto pos = in.getPosition();
    const auto lowest = juce::jmax ((juce::int64) 0, pos - kSearchedBytes);
    char buffer[32] = {};
    while (pos > lowest)
    {
        // The position is read back because the stream stops at 0: from 10, a step of 22 lands on
        // 0, not -12.
        in.setPosition (pos - kEndBytes);
        pos = in.getPosition();
        // The first 4 bytes of the later window go after this one, so a signature split across the
        // two is still found: the last start, 21, reads bytes 21 to 24.
        std::memcpy (buffer + kEndBytes, buffer, 4);
        if (in.read (buffer, kEndBytes) != kEndBytes)
            return {};
        for (int i = 0; i < kEndBytes; ++i)
            if ((int) le32 (buffer + i) == kEndOfDirectory)
                return directoryAt (in, pos + i, buffer);
    }
    return {};
}
} // namespace

std::vector<std::string> zipEntryNameBytes (juce::InputStream& zip)
{
    std::vector<std::string> names;
    const auto directory = findDirectory (zip);
    const auto total = zip.getTotalLength();
    if (directory.offset < 0 || directory.offset >= total)
        return names;
    const auto size = total - directory.offset;
    juce::BufferedInputStream in (zip, kBufferBytes);
    juce::int64 at = 0;
    char header[kEntryBytes];
    for (int i = 0; i < directory.entries && at + kEntryBytes <= size; ++i)
    {
        in.setPosition (directory.offset + at);
        if (in.read (header, kEntryBytes) != kEntryBytes)
            break;
        const auto nameBytes = le16 (header + 28);
        if (at + kEntryBytes + nameBytes > size)
            break;
        std::string name (nameBytes, '\0');
        if (in.read (name.data(), nameBytes) != nameBytes)
            break;
        names.push_back (std::move (name));
        // The next header follows the name, the extra field and the comment: a 9-byte name with
        // neither of the others moves on by 46 + 9 = 55.
        at += kEntryBytes + nameBytes + le16 (header + 30) + le16 (header + 32);
    }
    return names;
}
} // namespace korvel
