#pragma once

// A live processor to export from, with helpers to lay out its current pattern
// and its song, an output folder in the test's HOME, and the written file read back.
#include "project/OfflineRenderer.h"
#include "project/ProcessorHarness.h"
#include "tests/project/FileFixtures.h"

#include <juce_audio_formats/juce_audio_formats.h>

#include <memory>

namespace tarvo::test
{
struct ExportRig
{
    static constexpr double kRate = 48000.0;
    static constexpr int kBlock = OfflineRenderer::kBlockSize;

    ProcessorRig live;
    juce::File folder = home().getChildFile ("out");

    // The current pattern (A01): every track `length` steps long at a speed, with trigs on track 1.
    void pattern (int length, int speed = 2, std::initializer_list<int> trigs = {})
    {
        seq::Pattern p;
        for (auto& t : p.tracks)
        {
            t.length = length;
            t.speed = (uint8_t) speed;
        }
        for (int s : trigs)
            p.tracks[0].steps[s].trig = 1;
        live.p.getPatterns().pattern (0) = p;
        live.p.getPatterns().push();
    }

    // A song of the given rows (the rest END).
    void song (std::initializer_list<seq::SongRow> rows)
    {
        seq::Song s;
        s.count = 0;
        for (const auto& r : rows)
            s.rows[(size_t) s.count++] = r;
        live.p.getSong().setSong (s);
    }

    OfflineRenderer::Result exportPattern (double tailCap = OfflineRenderer::kTailCapSeconds)
    {
        return OfflineRenderer::exportPattern (live.p, folder, { kRate, kBlock, tailCap });
    }

    OfflineRenderer::Result exportSong (double songCap = OfflineRenderer::kSongCapSeconds)
    {
        return OfflineRenderer::exportSong (live.p, folder, { kRate, kBlock, songCap });
    }

    // The frames a render of `loopFrames` writes when it ends at the first block after
    // the loop (a silent loop): blocks up to the loop end past the latency, minus the latency.
    juce::int64 silentLoopFrames (juce::int64 loopFrames)
    {
        const juce::int64 latency = live.p.getLatencySamples();
        const juce::int64 end = latency + loopFrames;
        return (end + kBlock - 1) / kBlock * kBlock - latency;
    }

    // Every file in the output folder, hidden ones included.
    juce::Array<juce::File> files() const
    {
        return folder.findChildFiles (juce::File::findFiles, false, "*");
    }
};

inline std::unique_ptr<juce::AudioFormatReader> readBack (const juce::File& file)
{
    juce::AudioFormatManager formats;
    formats.registerBasicFormats();
    return std::unique_ptr<juce::AudioFormatReader> (formats.createReaderFor (file));
}

inline seq::SongRow patternRow (int pattern, int repetitions = 1)
{
    seq::SongRow r;
    r.pattern = (int16_t) pattern;
    r.repetitions = (uint8_t) repetitions;
    return r;
}

inline seq::SongRow jumpRow (int target, int repetitions = 1)
{
    seq::SongRow r;
    r.pattern = -1;
    r.target = (uint8_t) target;
    r.repetitions = (uint8_t) repetitions;
    return r;
}
} // namespace tarvo::test
