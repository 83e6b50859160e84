#pragma once

#include <juce_audio_formats/juce_audio_formats.h>

#include <memory>
#include <vector>

namespace tarvo
{
// Streams a stereo render into a 24-bit WAV file as it is computed. The samples
// go to a hidden temporary sibling of the target, which takes the file's name
// only once complete: a failed or cancelled export leaves no file behind, and
// a file of the same name is never replaced. The first frames (the render's
// latency) are skipped; the peak and the clipped samples of what is kept are
// measured on the way. One thread; nothing is allocated once open.
class ExportWriter
{
public:
    static constexpr float kClipLevel = 0.9999f;
    static constexpr int kStreamBuffer = 16384;
    static constexpr int kBitsPerSample = 24;

    enum class Opened { ok, noStream, noFormat };

    // The first name of stem + ".wav", stem + "_2.wav", stem + "_3.wav" ... that no file holds.
    static juce::File freeName (const juce::File& folder, const juce::String& stem);

    // The target is the free name of the stem in the folder at construction.
    ExportWriter (const juce::File& folder, const juce::String& stem, double sampleRate, int skipFrames);
    ~ExportWriter();

    Opened open();
    // Appends n frames of both channels (the first skipFrames of the whole render
    // are dropped); false once a write failed.
    bool write (const float* left, const float* right, int n);
    // Writes what is pending (one silent frame when nothing was kept), closes the
    // file and gives it its name: the target, or the next free name when another
    // export took the target meanwhile. False when any write failed.
    bool commit();

    // The target, then the file's final name once committed.
    const juce::File& file() const noexcept { return target; }
    juce::int64 frames() const noexcept { return kept; }
    float peak() const noexcept { return loudest; }
    int clipped() const noexcept { return clippedSamples; }

private:
    static constexpr int kChunk = 8192;

    void measure (float sample) noexcept;
    bool flushChunk();

    const juce::File folder;
    const juce::String stem;
    juce::File target;
    const double sampleRate;
    juce::int64 toSkip;
    std::unique_ptr<juce::TemporaryFile> temporary;
    juce::FileOutputStream* stream = nullptr; // owned by the writer
    std::unique_ptr<juce::AudioFormatWriter> writer;
    std::vector<int> chunkLeft, chunkRight;
    int filled = 0;
    juce::int64 kept = 0;
    float loudest = 0.0f;
    int clippedSamples = 0;
    bool failed = false;
};
} // namespace tarvo
