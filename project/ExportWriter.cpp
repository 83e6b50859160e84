/*
 * Turns blocks of float samples into a WAV file that gets its name only when whole. The order is
 * open(), any number of write() calls, then commit(). Frames left after the skip are measured,
 * converted and gathered into chunks, which flushChunk() hands to the format writer. A failed
 * chunk sets a flag that is not cleared, so later writes and commit() return false.
 */
#include "project/ExportWriter.h"

#include "engine/PathsInside.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <limits>

namespace tarvo
{
namespace
{
constexpr int kChannels = 2;

// Float to the writer's 32-bit integer form, clamped to full scale; what is not finite is silence.
int toInt32 (float x) noexcept
{
    if (! std::isfinite (x))
        return 0;
    // Scaled in double because a float would round 2147483647 up to 2147483648, past the integer
    // range. 1.0 gives 2147483647 and -1.0 gives -2147483647.
    const double v = std::clamp ((double) x, -1.0, 1.0) * (double) std::numeric_limits<std::int32_t>::max();
    return (int) std::lround (v);
}
} // namespace

juce::File ExportWriter::freeName (const juce::File& folder, const juce::String& stem)
{
    auto file = childInside (folder, stem + ".wav");
    for (int k = 2; file.exists(); ++k)
        file = childInside (folder, stem + "_" + juce::String (k) + ".wav");
    return file;
}

ExportWriter::ExportWriter (const juce::File& destination, const juce::String& name, double rate, int skipFrames)
    : folder (destination), stem (name), target (freeName (destination, name)), sampleRate (rate), toSkip (std::max (skipFrames, 0))
{
}

ExportWriter::~ExportWriter()
{
    writer.reset(); // closes the temporary file, which the TemporaryFile then deletes unless it was moved
}

ExportWriter::Opened ExportWriter::open()
{
    if (target == juce::File())
        return Opened::noStream; // no file of that name can lie in the folder
    temporary = std::make_unique<juce::TemporaryFile> (target, juce::TemporaryFile::useHiddenFile);
    auto out = std::make_unique<juce::FileOutputStream> (temporary->getFile(), kStreamBuffer);
    if (! out->openedOk())
        return Opened::noStream;
    juce::WavAudioFormat wav;
    stream = out.get();
    // The format writer takes the stream over only on success, so until the release below `out`
    // still deletes it.
    writer.reset (wav.createWriterFor (out.get(), sampleRate, (unsigned int) kChannels, kBitsPerSample, {}, 0));
    if (writer == nullptr)
    {
        stream = nullptr;
        return Opened::noFormat;
    }
    out.release(); // the writer owns it now
    chunkLeft.assign ((size_t) kChunk, 0);
    chunkRight.assign ((size_t) kChunk, 0);
    return Opened::ok;
}

void ExportWriter::measure (float sample) noexcept
{
    // Measured before the clamp, so the peak can exceed 1.0.
    const float magnitude = std::abs (sample);
    loudest = std::max (loudest, magnitude);
    if (magnitude >= kClipLevel)
        ++clippedSamples;
}

bool ExportWriter::write (const float* left, const float* right, int n)
{
    // With 512 frames to skip and blocks of 480, the first block is dropped whole and the second
    // is kept from frame 32.
    const int skip = (int) std::min<juce::int64> (toSkip, n);
    toSkip -= skip;
    for (int i = skip; i < n && ! failed; ++i)
    {
        measure (left[i]);
        measure (right[i]);
        chunkLeft[(size_t) filled] = toInt32 (left[i]);
        chunkRight[(size_t) filled] = toInt32 (right[i]);
        ++kept;
        if (++filled == kChunk)
            flushChunk();
    }
    return ! failed;
}

bool ExportWriter::flushChunk()
{
    const int* channels[] = { chunkLeft.data(), chunkRight.data(), nullptr };
    if (filled > 0 && (writer == nullptr || ! writer->write (channels, filled)))
        failed = true;
    filled = 0;
    return ! failed;
}

bool ExportWriter::commit()
{
    if (writer == nullptr)
        return false;
    if (kept == 0)
    {
        const float silence = 0.0f;
        // A render shorter than the skip leaves a remainder here, which would swallow the silent
        // frame too.
        toSkip = 0;
        write (&silence, &silence, 1);
    }
    if (! flushChunk() || ! writer->flush() || ! stream->getStatus().wasOk())
        return false;
    // Deleting the writer closes the file, which must happen before the move; `stream` would
    // dangle from here on.
    writer.reset();
    stream = nullptr;
    const auto source = temporary->getFile();
    if (target.exists())
        target = freeName (folder, stem);
    return source.moveFileTo (target);
}
} // namespace tarvo
