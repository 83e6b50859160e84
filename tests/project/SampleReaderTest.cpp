// Reading audio files into mono samples: the channel mean, the 60 s limit, the root note
// in the name, and the error texts of files that cannot be read.
#include "editing/NameInMessage.h"
#include "machines/Scale.h"
#include "project/AudioChunkCheck.h"
#include "project/SampleReader.h"
#include "tests/project/FileFixtures.h"

#include <gtest/gtest.h>

#include <algorithm>

using namespace tarvo;
using namespace tarvo::test;

// The mean of 0.5 and -0.5 is 0 in each frame, where a reader taking just one channel would give
// 0.5 or -0.5. Half a second at 8000 Hz is 4000 frames.
TEST (SampleReader, StereoOfOppositeHalvesReadsAsZeros)
{
    const auto file = writeConstantWav (home().getChildFile ("pair.wav"), 0.5, 8000.0, { 0.5f, -0.5f });
    juce::String error;
    const auto s = readSample (file, error);
    ASSERT_NE (s, nullptr) << error;
    ASSERT_EQ (s->frames.size(), 4000u);
    // ASSERT stops at the first wrong frame instead of reporting up to 4000 of them.
    for (float v : s->frames)
        ASSERT_EQ (v, 0.0f);
    EXPECT_EQ (s->sampleRate, 8000.0);
    EXPECT_EQ (s->name, "pair");
    // Size and modification time are expected to be those of the file on disk, the time in
    // milliseconds; the name is the file's without its extension.
    EXPECT_EQ (s->fileSize, file.getSize());
    EXPECT_EQ (s->modificationTime, file.getLastModificationTime().toMilliseconds());
}

TEST (SampleReader, ReadsAtMostTheFirstSixtySeconds)
{
    // At 2000 Hz the 90 s file holds 180,000 frames, of which 120,000 are expected; the 10 s file
    // is under the limit and keeps its 20,000. The low rate keeps the files small.
    const struct { double seconds; size_t frames; } cases[] = { { 90.0, 60u * 2000u }, { 10.0, 10u * 2000u } };
    for (const auto& c : cases)
    {
        const auto file = writeConstantWav (home().getChildFile ("long.wav"), c.seconds, 2000.0, { 0.25f });
        juce::String error;
        const auto s = readSample (file, error);
        ASSERT_NE (s, nullptr) << error;
        EXPECT_EQ (s->frames.size(), c.frames) << c.seconds << " s";
        // The last frame is looked at because a buffer of the right length could still end in
        // unread zeros.
        EXPECT_NEAR (s->frames.back(), 0.25f, 1.0e-4f);
    }
}

TEST (SampleReader, RootNoteComesFromTheName)
{
    const auto file = writeConstantWav (home().getChildFile ("snare_Eb2-take.wav"), 0.01, 8000.0, { 0.1f });
    juce::String error;
    // The number is 12 for each octave from -1 upwards plus the semitone: Eb2 is 12 * 3 + 3 = 39.
    EXPECT_EQ (readSample (file, error)->rootNote, 39);
    const auto plain = writeConstantWav (home().getChildFile ("bassline.wav"), 0.01, 8000.0, { 0.1f });
    // The name begins with a note letter, but no octave digit follows it, so -1 stands for no
    // note.
    EXPECT_EQ (readSample (plain, error)->rootNote, -1);
}

TEST (SampleReader, NoteInNameFollowsTheTokenRules)
{
    // C3 is 12 * 4 = 48, c#1 is 12 * 2 + 1 = 25, and the "s" in Cs4 counts as a sharp, giving 61.
    // A letter without an octave (E, Cb) or with two digits (C10) gives -1. The part after the
    // last dot is taken for the extension, so "x.C4" has no note while "a.b C4.wav" gives 60.
    const struct { const char* name; int note; } cases[] = {
        { "Kick C3.wav", 48 }, { "Bass_c#1", 25 }, { "bassline", -1 }, { "Pad A3-4", 57 },
        { "snare_Eb2-take.aif", 39 }, { "E.wav", -1 }, { "C10", -1 }, { "Cb", -1 },
        { "Bb3", 58 }, { "F#2", 42 }, { "Cs4.wav", 61 }, { "", -1 }, { "x.C4", -1 }, { "a.b C4.wav", 60 },
    };
    for (const auto& c : cases)
        EXPECT_EQ (scale::noteFromName (c.name), c.note) << c.name;
}

namespace
{
// Takes a well-formed file through the disk and returns its bytes, for a test to cut or patch.
// Each call writes over the same source.wav, so the block, and not the file, is what a caller may
// keep.
juce::MemoryBlock wavBytes (double seconds, double rate, int channels)
{
    const auto file = writeConstantWav (home().getChildFile ("source.wav"), seconds, rate, std::vector<float> ((size_t) channels, 0.3f));
    juce::MemoryBlock data;
    file.loadFileAsData (data);
    return data;
}

// Puts the lowest byte first, as RIFF fields are stored: 4000 is 0x0fa0 and becomes a0 0f in two
// bytes. The range from `at` must lie within the block, which is not grown here.
void putLittleEndian (juce::MemoryBlock& data, size_t at, juce::uint32 value, int bytes)
{
    for (int i = 0; i < bytes; ++i)
        data[at + (size_t) i] = (char) ((value >> (8 * i)) & 0xff);
}

// The offset of a chunk's size field in a RIFF file.
size_t chunkSizeAt (const juce::MemoryBlock& data, const char* id)
{
    // Starts behind the 12 bytes of "RIFF", size and "WAVE" and tries each byte in turn, not just
    // chunk starts, so the first place holding the four letters wins. The bound keeps the size
    // field inside the block. Zero means not found, as the least real result is 16.
    for (size_t i = 12; i + 8 <= data.getSize(); ++i)
        if (memcmp (static_cast<const char*> (data.getData()) + i, id, 4) == 0)
            return i + 4;
    return 0;
}
} // namespace

TEST (SampleReader, BadFilesGiveTheirErrorText)
{
    const auto wav = wavBytes (0.1, 8000.0, 2);
    const size_t fmt = chunkSizeAt (wav, "fmt "), data = chunkSizeAt (wav, "data");
    // Offsets of 0 would make the patches below land in the RIFF header, so the test ends here if
    // either chunk was not found.
    ASSERT_GT (fmt, 0u);
    ASSERT_GT (data, 0u);
    // Each case builds its bytes from the one sound file. Counted from the "fmt " size field, the
    // channel count lies at +6, the sample rate at +8 and the bytes per frame at +16. Cutting at
    // data + 4 keeps the whole header and no frames, which opens and then fails to read; cutting
    // at fmt + 6 leaves a format that cannot be opened.
    const struct
    {
        const char* label;
        std::function<juce::MemoryBlock()> bytes;
        const char* error;
    } cases[] = {
        { "empty", [] { return juce::MemoryBlock(); }, "UNREADABLE " },
        { "text", [] { return juce::MemoryBlock ("not audio at all", 16); }, "UNREADABLE " },
        { "header only", [&] { return juce::MemoryBlock (wav.getData(), data + 4); }, "READ FAILED " },
        { "cut in the header", [&] { return juce::MemoryBlock (wav.getData(), fmt + 6); }, "UNREADABLE " },
        { "truncated", [&] { return juce::MemoryBlock (wav.getData(), wav.getSize() / 2); }, "READ FAILED " },
        { "huge data chunk",
          [&] {
              // An oversized "data" chunk is expected to give READ FAILED and not UNREADABLE: the
              // file still opens, and it is the reading of its frames that fails.
              auto d = wav;
              putLittleEndian (d, data, 0xfffffff0u, 4);
              return d;
          },
          "READ FAILED " },
        { "huge rate",
          [&] {
              auto d = wav;
              putLittleEndian (d, fmt + 8, 0xfffffff0u, 4);
              return d;
          },
          "UNREADABLE " },
        { "thousands of channels",
          [&] {
              // The two fields are changed together so that they agree: 4000 channels of two bytes
              // make a frame of 8000 bytes. The channel count is then what is wrong, not a
              // mismatch between them.
              auto d = wav;
              putLittleEndian (d, fmt + 6, 4000u, 2);
              putLittleEndian (d, fmt + 16, 8000u, 2);
              return d;
          },
          "UNREADABLE " },
    };
    for (const auto& c : cases)
    {
        const auto file = home().getChildFile ("bad.wav");
        const auto bytes = c.bytes();
        // Deleted, created and appended to, as juce's replaceWithData removes the file when it is
        // given no bytes, and the "empty" case needs a file that exists.
        file.deleteFile();
        file.create();
        file.appendData (bytes.getData(), bytes.getSize());
        // Starts with a text of its own, so the test also shows that a failed read replaces what
        // was in `error` and does not add to it.
        juce::String error = "untouched";
        EXPECT_EQ (readSample (file, error), nullptr) << c.label;
        EXPECT_EQ (error, juce::String (c.error) + "bad.wav") << c.label;
    }
    juce::String error;
    // A path with nothing there has its own text, apart from the two for files that exist and
    // cannot be read.
    EXPECT_EQ (readSample (home().getChildFile ("gone.wav"), error), nullptr);
    EXPECT_EQ (error, "MISSING FILE gone.wav");
}

namespace
{
constexpr const char* kCraftedSmpl = "UklGRlQAAABXQVZFZm10IBAAAAABAAEAQB/////46S8iOzLWc21wbC8iOzLWPyEk/////////////////////////////"
                                     "6ZTPj43OitZGwgJ6PWu4/zTOchxwUDAwMSMzsLcH+4TAfATBCU=";
// An AIFF file of 4-bit mono frames: zero bytes a frame, which the framework divides by.
constexpr const char* kFourBitAiff = "Rk9STQAABFZBSUZGQ09NTQAAABIAAQB1AAAABEAM+gAAAAAAAABT";

// The highest byte first, as AIFF stores its sizes: 0x30000000 becomes 30 00 00 00.
void putBigEndian (juce::MemoryBlock& data, size_t at, juce::uint32 value)
{
    for (int i = 0; i < 4; ++i)
        data[at + (size_t) i] = (char) ((value >> (8 * (3 - i))) & 0xff);
}

// Appends a chunk declaring `declared` bytes but holding `held` zero bytes, and counts it
// in the RIFF or FORM size so that readers walk to it.
juce::MemoryBlock withChunk (juce::MemoryBlock data, const char* id, juce::uint32 declared, size_t held, bool bigEndian)
{
    // `data` is a copy, so a caller's sound file can serve many cases. It has to end where a chunk
    // ends, because the new header goes straight behind it, and `id` must have four characters.
    const auto at = data.getSize();
    data.append (id, 4);
    // The header takes eight bytes, four of name and four of size; `true` fills the added bytes
    // with zeros, which become the chunk's content.
    data.setSize (at + 8 + held, true);
    if (bigEndian)
    {
        putBigEndian (data, at + 4, declared);
        // The size at offset 4 leaves out the first eight bytes. It counts the bytes really
        // present, so just the new chunk's own size claims too much.
        putBigEndian (data, 4, (juce::uint32) data.getSize() - 8);
    }
    else
    {
        putLittleEndian (data, at + 4, declared, 4);
        putLittleEndian (data, 4, (juce::uint32) data.getSize() - 8, 4);
    }
    return data;
}

// A tenth of a second of silence, 800 frames at 8000 Hz in 16-bit mono, made in memory by the
// framework itself so that its chunks are well formed.
juce::MemoryBlock aiffBytes()
{
    juce::MemoryBlock bytes;
    juce::AiffAudioFormat aiff;
    // The writer owns the stream, and `false` makes the stream start the block afresh instead of
    // appending to it.
    std::unique_ptr<juce::AudioFormatWriter> writer (aiff.createWriterFor (new juce::MemoryOutputStream (bytes, false), 8000.0, 1, 16, {}, 0));
    juce::AudioBuffer<float> buffer (1, 800);
    buffer.clear();
    writer->writeFromAudioSampleBuffer (buffer, 0, 800);
    writer.reset(); // writes the final sizes into the header
    return bytes;
}

// One name serves WAV and AIFF bytes alike. The AIFF cases that are expected to read thus also
// show that the content decides the format and not the extension.
juce::File writeBytes (const juce::MemoryBlock& bytes)
{
    const auto file = home().getChildFile ("chunks.wav");
    file.replaceWithData (bytes.getData(), bytes.getSize());
    return file;
}
} // namespace

constexpr const char* kStraddlingSmpl = "UklGRjAAAABXQVZFZm10IBAAAAABAAEAQB8AAIA+AgACABAAZGF0YQgAAAAAAOgDGPwAAHNtcGybPPgAAAAAAAAAAAAAAAD///////8AAAAAAAAAYQAAAAAAAAIAAAAAYgAAAAAAAAAAAA==";

// A chunk that declares more bytes than the file holds made the framework allocate and
// walk its declared size (a 107-byte file: 842 MB); such files are refused.
TEST (SampleReader, ChunksRunningPastTheFileAreRefused)
{
    juce::MemoryOutputStream crafted;
    // A text that failed to decode could leave too few bytes, and the refusal expected below would
    // then prove nothing, so each decoding is asserted.
    ASSERT_TRUE (juce::Base64::convertFromBase64 (crafted, kCraftedSmpl));
    juce::MemoryOutputStream fourBit;
    ASSERT_TRUE (juce::Base64::convertFromBase64 (fourBit, kFourBitAiff));
    // A 106-byte WAV whose 16 MB "smpl" starts four bytes before the RIFF size's end.
    juce::MemoryOutputStream straddling;
    ASSERT_TRUE (juce::Base64::convertFromBase64 (straddling, kStraddlingSmpl));
    const auto wav = wavBytes (0.1, 8000.0, 1);
    const auto aiff = aiffBytes();
    // The pairs differ in one thing: "smpl" with 36 bytes held is refused when it declares
    // 0x30000000 and read when it declares 36. The cases that fit show that the refusal is not of
    // the chunk's kind.
    const struct
    {
        const char* label;
        juce::MemoryBlock bytes;
        bool reads;
    } cases[] = {
        { "crafted smpl", crafted.getMemoryBlock(), false },
        { "smpl across the RIFF end", straddling.getMemoryBlock(), false },
        { "AIFF of 4-bit frames", fourBit.getMemoryBlock(), false },
        { "smpl past the end", withChunk (wav, "smpl", 0x30000000u, 36, false), false },
        { "LIST past the end", withChunk (wav, "LIST", 0x7ffffff0u, 12, false), false },
        { "AIFF INST past the end", withChunk (aiff, "INST", 0x30000000u, 20, true), false },
        { "smpl that fits", withChunk (wav, "smpl", 36, 36, false), true },
        { "AIFF INST that fits", withChunk (aiff, "INST", 20, 20, true), true },
    };
    for (const auto& c : cases)
    {
        juce::String error;
        const auto sample = readSample (writeBytes (c.bytes), error);
        EXPECT_EQ (sample != nullptr, c.reads) << c.label << ": " << error;
        if (! c.reads)
        {
            // UNREADABLE and not READ FAILED: the refusal comes before any frames are asked for.
            EXPECT_EQ (error, "UNREADABLE chunks.wav") << c.label;
        }
    }
}

namespace
{
// A 43-byte AIFF whose "COMT" chunk claims 65,326 comments.
constexpr const char* kCommentCountAiff = "Rk9STQAAAFZBSUZGQ09NVAAAABL/LgEAAAEBbRBADPoBAAAAAAAAAGdTUw==";

// 1000 is 0x03e8 and becomes 03 e8. AIFF counts and text lengths are written this way, while le32
// serves the WAV chunks.
std::string be16 (int v) { return { (char) ((v >> 8) & 0xff), (char) (v & 0xff) }; }
std::string le32 (juce::uint32 v) { return { (char) (v & 0xff), (char) ((v >> 8) & 0xff), (char) ((v >> 16) & 0xff), (char) (v >> 24) }; }
// Built by count, since a string literal of NULs would end at its first one.
std::string zeros (size_t n) { return std::string (n, '\0'); }

// A chunk holding exactly `content`, appended and counted in the RIFF or FORM size.
juce::MemoryBlock withContent (const juce::MemoryBlock& data, const char* id, const std::string& content, bool bigEndian)
{
    // withChunk makes room with zeros and sets the sizes, then the content goes over those zeros,
    // eight bytes behind the old end. No pad byte is added for an odd length, so callers bring
    // content to an even one, as the lone zeros (1) in the cases do.
    auto out = withChunk (data, id, (juce::uint32) content.size(), content.size(), bigEndian);
    out.copyFrom (content.data(), (int) data.getSize() + 8, content.size());
    return out;
}

// A short silent file written by the framework with the given metadata chunks.
juce::MemoryBlock writtenWith (juce::AudioFormat& format, const std::vector<std::pair<const char*, const char*>>& values)
{
    // Keys are the framework's own metadata names; which chunks come out of them depends on the
    // format passed in. Callers check with holds() that the chunks they want were really written.
    juce::StringPairArray metadata;
    for (const auto& [key, value] : values)
        metadata.set (key, value);
    juce::MemoryBlock bytes;
    std::unique_ptr<juce::AudioFormatWriter> writer (format.createWriterFor (new juce::MemoryOutputStream (bytes, false), 8000.0, 1, 16, metadata, 0));
    juce::AudioBuffer<float> buffer (1, 800);
    buffer.clear();
    writer->writeFromAudioSampleBuffer (buffer, 0, 800);
    // The sizes in the header are final only once the writer and its stream are gone, so this must
    // come before the block is returned.
    writer.reset();
    return bytes;
}

// Looks for the four bytes anywhere in the block and does not walk the chunks. That also finds
// "labl" or "note", which lie inside a LIST chunk.
bool holds (const juce::MemoryBlock& data, const char* id)
{
    const auto* begin = static_cast<const char*> (data.getData());
    const auto* end = begin + data.getSize();
    return std::search (begin, end, id, id + 4) != end;
}

// "smpl": its 36-byte header with the loop count, then the loops it holds.
std::string samplerChunk (juce::uint32 loopCount, int loopsHeld)
{
    // 28 bytes, the count at offset 28, four more bytes, and then 24 for each loop. The two
    // arguments are separate so that a count can lie: samplerChunk (2, 1) is 60 bytes long, while
    // two loops would need 84.
    return zeros (28) + le32 (loopCount) + zeros (4) + zeros ((size_t) loopsHeld * 24);
}
} // namespace

// The framework's readers walk every entry a chunk's count claims, past the chunk: a
// 43-byte AIFF claiming 65,326 comments took 1.7 s to read. Counts and entries that
// cannot fit in their chunk are refused by the chunk check before any reader runs.
TEST (SampleReader, EntriesThatCannotFitInTheirChunkAreRefused)
{
    juce::MemoryOutputStream comments;
    ASSERT_TRUE (juce::Base64::convertFromBase64 (comments, kCommentCountAiff));
    const auto wav = wavBytes (0.1, 8000.0, 1);
    const auto aiff = aiffBytes();
    // One AIFF comment: six bytes, a two-byte length, then the text. The stated length and the
    // text are given apart, so comment (40, "hi") claims 40 bytes and holds 2.
    const auto comment = [] (int length, const std::string& text) { return zeros (6) + be16 (length) + text; };
    // One AIFF marker: six bytes, a one-byte length, then the name. Length byte and name together
    // take an even number of bytes, which is why marker (2, ...) gets a zero behind "ab" and
    // marker (1, "a") does not.
    const auto marker = [] (int length, const std::string& text) { return zeros (6) + std::string (1, (char) length) + text; };
    // A list type and one entry. A "labl" or "note" entry starts with a four-byte cue id, so a
    // length of 2 cannot hold it, and the id counts towards the length: 6 is four bytes of id and
    // "ab".
    const auto adtl = [] (const char* type, juce::uint32 length, const std::string& held)
    { return std::string ("adtl") + type + le32 (length) + held; };
    juce::WavAudioFormat wavFormat;
    // A file with a chunk of each kind the check looks into, written by the framework. It guards
    // the other side of the test: a check that is too strict would refuse files that are in order.
    const auto framedWav = writtenWith (wavFormat, { { "NumSampleLoops", "2" }, { "Loop0Start", "10" }, { "Loop0End", "100" },
                                                     { "Loop1Start", "20" }, { "Loop1End", "200" }, { "MidiUnityNote", "60" },
                                                     { "NumCuePoints", "2" }, { "Cue0Identifier", "1" }, { "Cue0Offset", "10" },
                                                     { "Cue1Identifier", "2" }, { "Cue1Offset", "20" }, { "NumCueLabels", "2" },
                                                     { "CueLabel0Identifier", "1" }, { "CueLabel0Text", "start" },
                                                     { "CueLabel1Identifier", "2" }, { "CueLabel1Text", "odd" }, { "NumCueNotes", "1" },
                                                     { "CueNote0Identifier", "1" }, { "CueNote0Text", "a note" },
                                                     { "NumCueRegions", "1" }, { "CueRegion0Identifier", "1" },
                                                     { "CueRegion0SampleLength", "50" }, { "CueRegion0Text", "region" } });
    juce::AiffAudioFormat aiffFormat;
    const auto framedAiff = writtenWith (aiffFormat, { { "NumCuePoints", "2" }, { "Cue0Identifier", "1" }, { "Cue0Offset", "10" },
                                                       { "CueLabel0Text", "a" }, { "Cue1Identifier", "2" }, { "Cue1Offset", "20" },
                                                       { "CueLabel1Text", "bb" }, { "NumCueNotes", "2" }, { "CueNote0Identifier", "1" },
                                                       { "CueNote0Text", "one" }, { "CueNote1Text", "four" }, { "MidiUnityNote", "60" } });
    // Without this, a misspelt metadata key would leave its chunk out and the "framework's WAV"
    // case would pass while testing less.
    for (const char* id : { "smpl", "cue ", "adtl", "labl", "note", "ltxt" })
        ASSERT_TRUE (holds (framedWav, id)) << id;
    for (const char* id : { "MARK", "COMT", "INST" })
        ASSERT_TRUE (holds (framedAiff, id)) << id;
    // `fits` is expected of the chunk check and of readSample alike. The "INFO list" case shows a
    // limit of the check: an entry of 400 bytes in a list that holds 4 is let through, since the
    // file still reads.
    const struct
    {
        const char* label;
        juce::MemoryBlock bytes;
        bool fits;
    } cases[] = {
        { "65,326 comments in 18 bytes", comments.getMemoryBlock(), false },
        { "COMT claiming 1000 comments", withContent (aiff, "COMT", be16 (1000) + comment (0, ""), true), false },
        { "COMT text past the chunk", withContent (aiff, "COMT", be16 (1) + comment (40, "hi"), true), false },
        { "COMT without its count", withContent (aiff, "COMT", "", true), false },
        { "COMT that fits", withContent (aiff, "COMT", be16 (2) + comment (2, "hi") + comment (3, "abc") + zeros (1), true), true },
        { "MARK claiming 1000 markers", withContent (aiff, "MARK", be16 (1000) + marker (0, zeros (1)), true), false },
        { "MARK name past the chunk", withContent (aiff, "MARK", be16 (1) + marker (200, "a"), true), false },
        { "MARK that fits", withContent (aiff, "MARK", be16 (2) + marker (1, "a") + marker (2, "ab" + zeros (1)), true), true },
        { "smpl that fits", withContent (wav, "smpl", samplerChunk (1, 1), false), true },
        { "cue that fits", withContent (wav, "cue ", le32 (1) + zeros (24), false), true },
        { "adtl label shorter than its cue id", withContent (wav, "LIST", adtl ("labl", 2, "ab"), false), false },
        { "adtl text shorter than its fields", withContent (wav, "LIST", adtl ("ltxt", 8, zeros (8)), false), false },
        { "adtl label past the list", withContent (wav, "LIST", adtl ("labl", 100, zeros (6)), false), false },
        { "adtl that fits", withContent (wav, "LIST", adtl ("labl", 6, zeros (4) + "ab") + "note" + le32 (5) + zeros (4) + "x" + zeros (1), false), true },
        { "INFO list", withContent (wav, "LIST", std::string ("INFO") + "INAM" + le32 (400) + "kick", false), true },
        { "the framework's WAV with loops, cues, labels, notes and regions", framedWav, true },
        { "the framework's AIFF with markers, comments and an instrument", framedAiff, true },
    };
    for (const auto& c : cases)
    {
        // The stream reads the case's bytes in place, as `false` tells it not to copy them; they
        // outlive it.
        juce::MemoryInputStream in (c.bytes, false);
        EXPECT_EQ (chunkTableFits (in), c.fits) << c.label;
        juce::String error;
        // The whole read has to agree with the check: what fits is read, and what does not is
        // refused.
        const auto sample = readSample (writeBytes (c.bytes), error);
        EXPECT_EQ (sample != nullptr, c.fits) << c.label << ": " << error;
    }
}

namespace
{
// The framework's metadata of a WAV file: how many of a kind of entry it read.
int entriesRead (const juce::MemoryBlock& bytes, const char* key)
{
    // Uses the framework's reader without the chunk check in front, to show what that reader does
    // by itself with a wrong count. A file it cannot open gives 0.
    juce::WavAudioFormat format;
    std::unique_ptr<juce::AudioFormatReader> reader (format.createReaderFor (new juce::MemoryInputStream (bytes, false), true));
    int n = 0;
    if (reader != nullptr)
        for (const auto& name : reader->metadataValues.getAllKeys())
            n += name.matchesWildcard (key, false) ? 1 : 0;
    return n;
}
} // namespace

// Sloppy writers leave "smpl" loop counts and "cue " point counts that overrun their
// chunk. The framework's WAV reader stops those walks at the chunk's end and allocates by
// the chunk's size, so such files read; a chunk whose size runs past the file stays refused.
TEST (SampleReader, LoopAndCueCountsOverrunningTheirChunkAreReadAsTheReaderBoundsThem)
{
    const auto wav = wavBytes (0.1, 8000.0, 1);
    // The claim and the content are set apart: a "cue " chunk is a four-byte count and 24 bytes a
    // point, so le32 (1000) with 24 bytes claims 1000 points and holds one. entryKey is null for
    // the refused files, whose entries are not counted.
    const struct
    {
        const char* label;
        juce::MemoryBlock bytes;
        bool reads;
        const char* entryKey; // a metadata key per entry held
        int entriesHeld;
    } cases[] = {
        { "smpl claiming 2 loops, holding 1", withContent (wav, "smpl", samplerChunk (2, 1), false), true, "Loop?Start", 1 },
        { "smpl claiming 1000 loops, holding 1", withContent (wav, "smpl", samplerChunk (1000, 1), false), true, "Loop?Start", 1 },
        { "smpl claiming 4294967295 loops, holding 0", withContent (wav, "smpl", samplerChunk (0xffffffffu, 0), false), true,
          "Loop?Start", 0 },
        { "smpl cut inside its header", withContent (wav, "smpl", zeros (20), false), true, "Loop?Start", 0 },
        { "cue claiming 1000 points, holding 1", withContent (wav, "cue ", le32 (1000) + zeros (24), false), true,
          "Cue?Identifier", 1 },
        { "cue claiming 4294967295 points, holding 0", withContent (wav, "cue ", le32 (0xffffffffu), false), true,
          "Cue?Identifier", 0 },
        { "smpl whose size runs past the file", withChunk (wav, "smpl", 0x30000000u, 60, false), false, nullptr, 0 },
        { "cue whose size runs past the file", withChunk (wav, "cue ", 0x7ffffff0u, 28, false), false, nullptr, 0 },
    };
    for (const auto& c : cases)
    {
        juce::MemoryInputStream in (c.bytes, false);
        EXPECT_EQ (chunkTableFits (in), c.reads) << c.label;
        juce::String error;
        const auto sample = readSample (writeBytes (c.bytes), error);
        EXPECT_EQ (sample != nullptr, c.reads) << c.label << ": " << error;
        if (sample != nullptr)
        {
            // All 800 frames (0.1 s at 8000 Hz) must still come through, so the wrong count has
            // not disturbed the audio.
            EXPECT_EQ (sample->frames.size(), 800u) << c.label;
        }
        if (c.entryKey != nullptr)
        {
            EXPECT_EQ (entriesRead (c.bytes, c.entryKey), c.entriesHeld) << c.label << ": the reader keeps to the chunk";
        }
    }
}

// A long file name is said shortened in its middle, its start and its extension kept.
TEST (SampleReader, AMissingFileWithALongNameIsSaidShortened)
{
    // 14 times 17 characters and the extension make 242, which stays under the usual limit of 255
    // for a file name. The file is not created.
    const auto name = juce::String::repeatedString ("long_sample_name_", 14) + ".wav";
    juce::String error;
    EXPECT_EQ (readSample (home().getChildFile (name), error), nullptr);
    EXPECT_TRUE (error.startsWith ("MISSING FILE long_sample_name_")) << error;
    EXPECT_TRUE (error.endsWith ("name_.wav")) << error;
    // The three bytes are one character, U+2026, the ellipsis that stands for the part left out.
    EXPECT_TRUE (error.contains (juce::String (juce::CharPointer_UTF8 ("\xe2\x80\xa6")))) << error;
    // The limit is for the name alone, so the 13 characters of the prefix come on top. length()
    // counts characters, so the ellipsis counts as one.
    EXPECT_LE (error.length(), juce::String ("MISSING FILE ").length() + tarvo::kLongestNameInMessage);
}
