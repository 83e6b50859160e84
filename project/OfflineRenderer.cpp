/*
 * An export runs in two halves: a snapshot of the live processor goes into a Request, then a
 * separate instance is loaded from it and rendered block by block through an OfflineRun into an
 * ExportWriter. A refusal met during the snapshot travels inside the Request and comes back as the
 * Result. A Result is marked ok only after the writer has committed. The blocking exports chain
 * take, makeInstance and render in that order on the calling thread.
 */
#include "project/OfflineRenderer.h"

#include "editing/SongLength.h"
#include "engine/SongModel.h"
#include "machines/ParamIds.h"
#include "project/ExportWriter.h"
#include "project/OfflineRun.h"
#include "project/PluginProcessor.h"

#include <algorithm>
#include <cmath>

namespace tarvo
{
namespace
{
constexpr const char* kUntitled = "sans_titre";
constexpr const char* kSongSuffix = "_song";
constexpr const char* kTimeFormat = "%Y-%m-%d_%H%M%S";
constexpr double kStepsPerBeat = 4.0;
constexpr double kMinLoopSteps = 16.0;

// The ok flag keeps its default of false, so whatever is built here reads as a failed export; the
// file stays empty when none was named yet.
OfflineRenderer::Result failure (const juce::String& message, const juce::File& file = {})
{
    OfflineRenderer::Result r;
    r.file = file;
    r.message = message;
    return r;
}

// The song checks, in order; empty when the song can be exported.
juce::String songRefusal (int passages, const seq::Song& song)
{
    // Emptiness is tested first, so a song without rows gets its own message whatever its passage
    // count. A negative count means endless, zero means nothing to play.
    if (seq::isEmpty (song))
        return "SONG IS EMPTY";
    if (passages < 0)
        return "SONG NEVER ENDS -- AN ENDLESS LOOP OR A JUMP BACK";
    if (passages == 0)
        return "SONG HAS NO PATTERN";
    return {};
}

// The time goes down to the second, so two exports of the same preset within one second get the
// same stem.
juce::String stemOf (TarvoAudioProcessor& live, OfflineRenderer::Kind kind)
{
    const auto preset = live.getPresets().currentPreset();
    const juce::String name = preset == juce::File() ? juce::String (kUntitled) : preset.getFileNameWithoutExtension();
    return name + (kind == OfflineRenderer::Kind::song ? kSongSuffix : "") + "_"
           + juce::Time::getCurrentTime().formatted (kTimeFormat);
}

juce::String successMessage (const OfflineRenderer::Request& request, const OfflineRenderer::Result& r)
{
    const juce::String seconds (r.seconds, 2);
    if (request.kind == OfflineRenderer::Kind::song)
        return seconds + " s, " + juce::String (request.passages) + " passages" + (r.truncated ? " -- TRUNCATED" : "");
    return seconds + " s" + (r.truncated ? " -- TRUNCATED at the tail cap" : "");
}

// Builds the private instance's run: the live state, the play configuration, every machine built.
void prepare (TarvoAudioProcessor& instance, const OfflineRenderer::Request& request)
{
    const auto& s = request.settings;
    // With automatic service off, the rendering thread makes the service passes itself: once at
    // the end of this function, then after each block of a song.
    instance.getWorker().setAutoService (false);
    instance.getTakes().setSaveTakes (false);
    instance.setPlayConfigDetails (0, 2, s.sampleRate, s.blockSize);
    instance.setStateInformation (request.state.getData(), (int) request.state.getSize());
    instance.prepareToPlay (s.sampleRate, s.blockSize);
    instance.serviceMachineChanges();
}

OfflineRenderer::Result finish (ExportWriter& writer, const OfflineRun::Outcome& outcome,
                                const OfflineRenderer::Request& request)
{
    if (outcome.cancelled)
        return failure ("export cancelled", writer.file());
    // The short circuit matters: commit is not attempted once a block has failed to write, and a
    // commit that fails gives the same message.
    if (outcome.failed || ! writer.commit())
        return failure ("write failed", writer.file());
    OfflineRenderer::Result r;
    r.ok = true;
    r.file = writer.file();
    r.seconds = (double) writer.frames() / request.settings.sampleRate;
    r.peak = writer.peak();
    r.clipped = writer.clipped();
    r.truncated = outcome.truncated;
    // Filled last, because the message is built from the seconds and the truncated flag set above.
    r.message = successMessage (request, r);
    return r;
}
} // namespace

juce::File OfflineRenderer::defaultFolder()
{
    return PresetLibrary::folder().getChildFile ("Exports");
}

double OfflineRenderer::loopSeconds (TarvoAudioProcessor& live)
{
    const auto* bpm = live.getParameterTree().getRawParameterValue (ParamIds::seqBpm);
    // A missing tempo parameter counts as 120, and the clamp keeps the divisor below within the
    // song's tempo limits.
    const double tempo = std::clamp ((double) (bpm != nullptr ? bpm->load() : 120.0f), (double) seq::kSongMinTempo,
                                     (double) seq::kSongMaxTempo);
    const std::lock_guard<std::recursive_mutex> hold (live.getPatterns().editLock());
    const double steps = std::max (live.getPatterns().current().loopLength(), kMinLoopSteps);
    // Sixteen steps at 120 beats per minute give 16 * 60 / 120 / 4 = 2 seconds; a shorter loop is
    // raised to those sixteen steps first.
    return steps * 60.0 / tempo / kStepsPerBeat;
}

OfflineRenderer::Request OfflineRenderer::take (TarvoAudioProcessor& live, Kind kind, const juce::File& folder,
                                                Settings settings)
{
    Request request;
    request.kind = kind;
    request.settings = settings;
    // A block size of 0 would leave a pattern render at the same position for ever, since each
    // block advances by at most this many frames.
    request.settings.blockSize = std::max (settings.blockSize, 1);
    request.folder = folder;
    // The song counted and the state stored are one: a host's load on its thread comes before or after both.
    const std::lock_guard<std::recursive_mutex> hold (live.getState().lock());
    if (kind == Kind::song)
    {
        const auto song = live.getSong().song();
        request.passages = seq::countPassages (song);
        if (const auto refusal = songRefusal (request.passages, song); refusal.isNotEmpty())
        {
            // A refused request leaves here without state or stem, so refused must be tested
            // before either is used.
            request.refused = true;
            request.refusal = failure (refusal);
            return request;
        }
    }
    live.getStateInformation (request.state);
    request.stem = stemOf (live, kind);
    return request;
}

std::unique_ptr<TarvoAudioProcessor> OfflineRenderer::makeInstance()
{
    return std::make_unique<TarvoAudioProcessor> (TarvoAudioProcessor::Instance::offline);
}

OfflineRenderer::Result OfflineRenderer::render (TarvoAudioProcessor& instance, const Request& request, Progress& progress)
{
    // Tested again here because take and render can be called separately, with no check in
    // between.
    if (request.refused)
        return request.refusal;
    if (! request.folder.createDirectory().wasOk() || ! request.folder.isDirectory())
        return failure ("output folder unreachable");
    if (request.state.isEmpty())
        return failure ("empty state");
    // Must come before the writer is made: the latency handed to it is read from the instance once
    // it is prepared.
    prepare (instance, request);
    ExportWriter writer (request.folder, request.stem, request.settings.sampleRate, instance.getLatencySamples());
    switch (writer.open())
    {
        case ExportWriter::Opened::noStream: return failure ("ecriture impossible", writer.file());
        case ExportWriter::Opened::noFormat: return failure ("format refuse", writer.file());
        case ExportWriter::Opened::ok: break;
    }
    OfflineRun run (instance, writer, request.settings, progress);
    // The loop is measured on the private instance, after its state is loaded, so edits made to
    // the live pattern since the snapshot do not change the length.
    const auto outcome = request.kind == Kind::song ? run.song (request.passages) : run.pattern (loopSeconds (instance));
    auto result = finish (writer, outcome, request);
    // Set after a cancelled or failed run too, so 1 means finished, not succeeded; the early
    // returns above leave the fraction untouched.
    progress.fraction.store (1.0f);
    return result;
}

OfflineRenderer::Result OfflineRenderer::run (TarvoAudioProcessor& live, Kind kind, const juce::File& folder, Settings settings)
{
    const auto request = take (live, kind, folder, settings);
    // Leaves before a whole processor is built for nothing.
    if (request.refused)
        return request.refusal;
    // This progress is local, so a blocking export can be neither watched nor cancelled from
    // outside.
    Progress progress;
    auto instance = makeInstance();
    return render (*instance, request, progress);
}

OfflineRenderer::Result OfflineRenderer::exportPattern (TarvoAudioProcessor& live, const juce::File& folder, Settings settings)
{
    return run (live, Kind::pattern, folder, settings);
}

// The cap covers the whole song here: the pattern settings, with their 30 seconds, would cut a
// longer song and mark it truncated.
OfflineRenderer::Result OfflineRenderer::exportSong (TarvoAudioProcessor& live, const juce::File& folder, Settings settings)
{
    return run (live, Kind::song, folder, settings);
}
} // namespace tarvo
