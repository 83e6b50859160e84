#pragma once

#include "project/ExportWriter.h"
#include "project/OfflineRenderer.h"

#include <juce_audio_basics/juce_audio_basics.h>

class TarvoAudioProcessor;

namespace tarvo
{
// Drives a prepared private instance block by block, with no waiting, and
// streams its main output to the writer until the sound has died away after
// the loop or the song, or a cap is reached. The thread that renders.
class OfflineRun
{
public:
    struct Outcome
    {
        bool truncated = false;
        bool cancelled = false;
        bool failed = false;
    };

    // After a loop or song end, the render stops once this much silence has
    // passed, or the shorter one with no voice sounding.
    static constexpr double kShortSilenceSeconds = 0.05;
    static constexpr double kLongSilenceSeconds = 0.5;
    static constexpr double kMinTailCapSeconds = 0.1;
    static constexpr double kMinSongCapSeconds = 1.0;
    static constexpr double kSongTailCapSeconds = 30.0;

    OfflineRun (TarvoAudioProcessor& instance, ExportWriter& writer, const OfflineRenderer::Settings& settings,
                OfflineRenderer::Progress& progress);

    // One loop of the current pattern, then its tail up to the tail cap.
    Outcome pattern (double loopSeconds);
    // The song from its first row, then its tail; cut at the song cap. passages: for the progress.
    Outcome song (int passages);

private:
    // Renders and writes a block of n frames (at most the block size); false when writing failed.
    bool block (int n);
    bool tailOver() const;
    bool stopRequested (Outcome& outcome) const;
    void startPattern();
    void stopPattern();
    juce::int64 frames (double seconds) const;

    TarvoAudioProcessor& instance;
    ExportWriter& writer;
    const OfflineRenderer::Settings settings;
    OfflineRenderer::Progress& progress;
    juce::AudioBuffer<float> buffer;
    juce::MidiBuffer midi;
    const int latency;
    juce::int64 position = 0;   // frames rendered
    juce::int64 silentRun = 0;  // frames of silence in a row
    const juce::int64 shortSilence, longSilence;
};
} // namespace tarvo
