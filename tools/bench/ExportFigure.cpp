// The offline export's speed: a song of the mixed kit, every track playing.
#include "ExportFigure.h"

#include "BenchCases.h"
#include "KitRun.h"
#include "machines/MachineRegistry.h"
#include "project/OfflineRenderer.h"
#include "project/PluginProcessor.h"

#include <algorithm>
#include <cstdio>
#include <memory>

namespace bench
{
namespace
{
constexpr int kRows = 4;
constexpr int kRepetitions = 4; // 16 passages of 2 s at 120 BPM

// Off-beat and on-beat hits on alternate tracks, so every track sounds each beat.
tarvo::seq::Pattern songPattern()
{
    tarvo::seq::Pattern pattern;
    for (int t = 0; t < tarvo::seq::kTracks; ++t)
        for (int s = t % 2; s < 16; s += 2)
        {
            pattern.tracks[t].steps[s].trig = 1;
            // Velocities rise with the track, from 0.6 on track 0 to 0.9 on track 15.
            pattern.tracks[t].steps[s].velocity = 0.6f + 0.02f * (float) t;
        }
    return pattern;
}

void loadSong (TarvoAudioProcessor& p)
{
    // The name matches two cases, one for each rate, with the same machines, so the second match
    // repeats the same selections.
    for (const auto& kit : kitCases())
        if (kit.name == "mixed kit")
            for (int t = 0; t < (int) kit.machines.size(); ++t)
                p.getMachines().select (t, tarvo::MachineRegistry::indexOfId (kit.machines[(size_t) t]));
    // Comes after all selections, so one call takes up the changes of every track.
    p.serviceMachineChanges();
    p.getPatterns().pattern (0) = songPattern();
    p.getPatterns().push();
    tarvo::seq::Song song;
    // The count is one above the rows filled below: rows 0 to 3 get the pattern, and row 4 keeps
    // its default values.
    song.count = kRows + 1;
    for (int r = 0; r < kRows; ++r)
    {
        song.rows[(size_t) r].pattern = 0;
        song.rows[(size_t) r].repetitions = kRepetitions;
    }
    p.getSong().setSong (song);
}
} // namespace

void printExportFigure()
{
    auto live = std::make_unique<TarvoAudioProcessor>();
    live->getWorker().setAutoService (false);
    loadSong (*live);
    const auto folder = juce::File::getSpecialLocation (juce::File::tempDirectory).getNonexistentChildFile ("tarvo-bench-export", "");
    // The clock starts after the live processor is built and loaded, so only the work of
    // exportSong on this thread is counted.
    const double start = threadCpuSeconds();
    const auto r = tarvo::OfflineRenderer::exportSong (*live, folder, tarvo::OfflineRenderer::songSettings());
    const double cpu = threadCpuSeconds() - start;
    // Deleting the files comes after the clock was read and stays out of the figure.
    folder.deleteRecursively();
    // The lower bound on the CPU time prevents a division by zero. As an example, 32 s of audio in
    // 0.5 CPU s prints as 64.0x.
    std::printf ("export: 16-track song, %.2f s of audio in %.3f CPU s: %.1fx real time, peak %.3f (%s)\n\n", r.seconds, cpu,
                 r.seconds / std::max (cpu, 1.0e-9), (double) r.peak, r.message.toRawUTF8());
}
} // namespace bench
