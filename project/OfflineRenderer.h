#pragma once

#include <juce_audio_basics/juce_audio_basics.h>
#include <juce_core/juce_core.h>

#include <atomic>
#include <memory>

class TarvoAudioProcessor;

namespace tarvo
{
// Offline export of the current pattern (one loop and its tail) or the whole
// song (and its tail) to a stereo 24-bit WAV file, block after block as fast as
// they compute. The live processor only gives its state and a few values; a
// private, isolated instance renders them, and the file is streamed to disk.
//
// Threads: take() and the blocking exports read the live processor on the
// calling thread (the message thread). render() runs on any thread; the private
// instance is made and deleted on the message thread, or on a thread while the
// message thread runs no timer (a tool, a test). ExportJob renders on its own thread.
class OfflineRenderer
{
public:
    enum class Kind { pattern, song };

    static constexpr double kSampleRate = 48000.0;
    static constexpr int kBlockSize = 128;
    static constexpr double kTailCapSeconds = 30.0;
    static constexpr double kSongCapSeconds = 1800.0;
    // Below this level (about -96 dBFS) a block counts as silent.
    static constexpr float kSilence = 1.5849e-5f;

    struct Result
    {
        bool ok = false;
        juce::File file;       // empty when the export stopped before naming it
        double seconds = 0.0;  // written frames / sample rate
        float peak = 0.0f;
        int clipped = 0;       // samples of either channel at 0.9999 or beyond
        bool truncated = false; // cut by a cap instead of ending in silence
        juce::String message;
    };

    struct Settings
    {
        double sampleRate = kSampleRate;
        int blockSize = kBlockSize;
        double capSeconds = kTailCapSeconds; // the tail cap of a pattern, the song cap of a song
    };

    // Shared with a user interface: the render's progress 0..1, and a request to stop.
    struct Progress
    {
        std::atomic<float> fraction { 0.0f };
        std::atomic<bool> cancel { false };
    };

    // What an export takes from the live processor on the calling thread.
    struct Request
    {
        Kind kind = Kind::pattern;
        Settings settings;
        juce::File folder;
        juce::MemoryBlock state;
        juce::String stem; // the file name without its extension
        int passages = 0;  // of the song
        bool refused = false;
        Result refusal;
    };

    // "Exports" in the preset folder.
    static juce::File defaultFolder();
    // One loop of the live processor's current pattern, in seconds (at least 16 steps).
    static double loopSeconds (TarvoAudioProcessor& live);

    static Request take (TarvoAudioProcessor& live, Kind kind, const juce::File& folder, Settings settings);
    static std::unique_ptr<TarvoAudioProcessor> makeInstance();
    // Loads the request's state into a fresh private instance, renders and writes the file.
    static Result render (TarvoAudioProcessor& instance, const Request& request, Progress& progress);

    // The settings the project window exports with.
    static Settings patternSettings() { return { kSampleRate, kBlockSize, kTailCapSeconds }; }
    static Settings songSettings() { return { kSampleRate, kBlockSize, kSongCapSeconds }; }

    // Blocking exports on the calling thread.
    static Result exportPattern (TarvoAudioProcessor& live, const juce::File& folder, Settings settings);
    static Result exportSong (TarvoAudioProcessor& live, const juce::File& folder, Settings settings);
    static Result run (TarvoAudioProcessor& live, Kind kind, const juce::File& folder, Settings settings);
};
} // namespace tarvo
