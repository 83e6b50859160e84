#include "project/SampleReader.h"

#include "editing/NameInMessage.h"
#include "machines/Scale.h"
#include "project/AudioChunkCheck.h"
#include "project/RegularFile.h"

#include <juce_audio_formats/juce_audio_formats.h>

#include <cmath>

namespace tarvo
{
namespace
{
constexpr double kMaxSeconds = 60.0;
constexpr double kDefaultRate = 48000.0;
// Headers beyond these describe no real audio file: refused rather than decoded.
constexpr double kMaxFileRate = 768000.0;
constexpr unsigned int kMaxChannels = 256;
// Values (frames times channels) decoded at a time.
constexpr int kChunkValues = 1 << 16;
// Readers whose data is stored uncompressed, so the file must hold every frame it claims.
const char* const kUncompressedFormats[] = { "WAV file", "AIFF file" };

// A reader only for a regular file (a pipe or a device would block) whose chunk table
// fits inside it: the framework's readers trust the sizes they find there.
std::unique_ptr<juce::AudioFormatReader> openReader (const juce::File& file)
{
    if (! isRegularFile (file))
        return nullptr;
    auto in = std::make_unique<juce::FileInputStream> (file);
    if (! in->openedOk() || ! chunkTableFits (*in) || ! in->setPosition (0))
        return nullptr;
    juce::AudioFormatManager formats;
    formats.registerBasicFormats();
    return std::unique_ptr<juce::AudioFormatReader> (formats.createReaderFor (std::move (in)));
}

bool isUncompressed (const juce::AudioFormatReader& reader)
{
    for (const auto* name : kUncompressedFormats)
        if (reader.getFormatName() == name)
            return true;
    return false;
}

// The framework's uncompressed readers divide by the bytes of a frame: a sample of
// less than a byte (a 4-bit mono frame is 0 bytes) would divide by zero.
bool headerIsSane (const juce::AudioFormatReader& reader)
{
    const bool wholeBytes = ! isUncompressed (reader)
                            || (reader.bitsPerSample >= 8 && reader.bitsPerSample <= 32 && reader.bitsPerSample % 8 == 0);
    return wholeBytes && reader.lengthInSamples > 0 && reader.numChannels > 0 && reader.numChannels <= kMaxChannels
           && std::isfinite (reader.sampleRate) && reader.sampleRate <= kMaxFileRate;
}

// Frames to read: the rate times 60 s, truncated, capped at the file's length.
juce::int64 framesToRead (const juce::AudioFormatReader& reader)
{
    const auto limit = static_cast<juce::int64> (reader.sampleRate * kMaxSeconds);
    return juce::jlimit ((juce::int64) 0, reader.lengthInSamples, limit);
}

// An uncompressed file shorter than the frames it claims was cut off.
bool isTruncated (const juce::AudioFormatReader& reader, juce::int64 frames, juce::int64 fileSize)
{
    return isUncompressed (reader) && frames * reader.numChannels * (juce::int64) (reader.bitsPerSample / 8) > fileSize;
}

// Decodes the frames chunk by chunk into their channel mean; false when a read fails.
bool decodeMono (juce::AudioFormatReader& reader, std::vector<float>& mono)
{
    const int channels = (int) reader.numChannels;
    const int chunk = juce::jmax (1, kChunkValues / channels);
    const float scale = 1.0f / (float) channels;
    juce::AudioBuffer<float> buffer (channels, chunk);
    for (size_t done = 0; done < mono.size();)
    {
        const int n = (int) juce::jmin ((size_t) chunk, mono.size() - done);
        if (! reader.read (&buffer, 0, n, (juce::int64) done, true, true))
            return false;
        for (int i = 0; i < n; ++i)
        {
            float sum = 0.0f;
            for (int c = 0; c < channels; ++c)
                sum += buffer.getSample (c, i);
            mono[done + (size_t) i] = sum * scale;
        }
        done += (size_t) n;
    }
    return true;
}
} // namespace

SampleRef readSample (const juce::File& file, juce::String& error)
{
    if (! file.existsAsFile())
    {
        error = "MISSING FILE " + nameInMessage (file.getFileName());
        return {};
    }
    if (! isRegularFile (file)) // a FIFO or a device: opening it could wait for good
    {
        error = "UNREADABLE " + nameInMessage (file.getFileName());
        return {};
    }
    const auto fileSize = file.getSize();
    const auto modified = file.getLastModificationTime().toMilliseconds();
    auto reader = openReader (file);
    if (reader == nullptr || ! headerIsSane (*reader))
    {
        error = "UNREADABLE " + nameInMessage (file.getFileName());
        return {};
    }
    const auto frames = framesToRead (*reader);
    std::vector<float> mono;
    if (! isTruncated (*reader, frames, fileSize))
        mono.resize ((size_t) frames);
    if (mono.size() != (size_t) frames || ! decodeMono (*reader, mono))
    {
        error = "READ FAILED " + nameInMessage (file.getFileName());
        return {};
    }
    const auto name = file.getFileNameWithoutExtension();
    auto sample = makeSample (std::move (mono), reader->sampleRate > 0.0 ? reader->sampleRate : kDefaultRate, name,
                              scale::noteFromName (name));
    sample->fileSize = fileSize;
    sample->modificationTime = modified;
    return sample;
}
} // namespace tarvo
