#pragma once

// Samples for the tests: written as WAV files by the tests themselves and read back.
#include "machines/SampleData.h"

#include <juce_audio_formats/juce_audio_formats.h>

#include <cmath>
#include <memory>
#include <vector>

namespace tarvo::test
{
// Writes the channels as a PCM WAV file; true when the file is complete.
inline bool writeWav (const juce::File& file, const std::vector<std::vector<float>>& channels, double rate,
                      int bits = 24)
{
    file.deleteFile();
    auto stream = std::make_unique<juce::FileOutputStream> (file);
    if (stream->failedToOpen())
        return false;
    juce::WavAudioFormat wav;
    std::unique_ptr<juce::AudioFormatWriter> writer (
        wav.createWriterFor (stream.get(), rate, (unsigned int) channels.size(), bits, {}, 0));
    if (writer == nullptr)
        return false;
    stream.release();
    std::vector<const float*> pointers;
    for (const auto& c : channels)
        pointers.push_back (c.data());
    return writer->writeFromFloatArrays (pointers.data(), (int) pointers.size(), (int) channels.front().size());
}

struct WavInfo
{
    double rate = 0.0;
    int channels = 0;
    int bits = 0;
    juce::int64 frames = 0;
    std::vector<float> mono; // mean of the channels
};

inline WavInfo readWav (const juce::File& file)
{
    WavInfo info;
    juce::AudioFormatManager formats;
    formats.registerBasicFormats();
    std::unique_ptr<juce::AudioFormatReader> reader (formats.createReaderFor (file));
    if (reader == nullptr)
        return info;
    info.rate = reader->sampleRate;
    info.channels = (int) reader->numChannels;
    info.bits = (int) reader->bitsPerSample;
    info.frames = reader->lengthInSamples;
    juce::AudioBuffer<float> buffer (info.channels, (int) info.frames);
    reader->read (&buffer, 0, (int) info.frames, 0, true, true);
    info.mono.assign ((size_t) info.frames, 0.0f);
    for (int c = 0; c < info.channels; ++c)
        for (int i = 0; i < (int) info.frames; ++i)
            info.mono[(size_t) i] += buffer.getSample (c, i) / (float) info.channels;
    return info;
}

// A sample read from a WAV file, named after the file.
inline SampleRef readWavSample (const juce::File& file, int rootNote = -1)
{
    auto info = readWav (file);
    return makeSample (std::move (info.mono), info.rate, file.getFileNameWithoutExtension(), rootNote);
}

// The machines' fixture: 0.2 s of a stereo 200 Hz tone at 48 kHz whose harmonics grow along the
// file (so wavetable frames differ), written to a WAV file and read back.
inline SampleRef toneFixture()
{
    static const SampleRef sample = [] {
        constexpr int kFrames = 9600;
        std::vector<std::vector<float>> channels (2, std::vector<float> (kFrames));
        for (int i = 0; i < kFrames; ++i)
        {
            const double t = 2.0 * 3.14159265358979323846 * i / 240.0;
            const double bright = (double) i / kFrames;
            const auto v = (float) (0.6 * std::cos (t) + 0.3 * bright * std::cos (3.0 * t));
            channels[0][(size_t) i] = v + 0.05f;
            channels[1][(size_t) i] = v - 0.05f;
        }
        const auto file = juce::File::createTempFile (".wav");
        writeWav (file, channels, 48000.0);
        auto read = readWavSample (file);
        file.deleteFile();
        return read;
    }();
    return sample;
}
} // namespace tarvo::test
