/*
 * Two render loops share one block step: each pass polls for a cancel, renders and writes a block,
 * publishes progress, then decides whether the sound is over. The pattern loop shortens blocks so
 * that its stop lands exactly on the loop end, while the song loop keeps full blocks and services
 * the instance between them. Position and silence count run on from block to block and are not
 * reset, so an object serves a single pattern or song call.
 */
#include "project/OfflineRun.h"

#include "engine/InstanceLinks.h"
#include "machines/ParamIds.h"
#include "project/PluginProcessor.h"

#include <algorithm>
#include <cmath>

namespace tarvo
{
namespace
{
// Progress shares: the loop or the song, then its tail.
constexpr float kBodyShare = 0.9f;

void setRunParameter (TarvoAudioProcessor& p, bool on)
{
    if (auto* param = p.getParameterTree().getParameter (ParamIds::seqOn))
        param->setValueNotifyingHost (on ? 1.0f : 0.0f);
}

// The clamp lets callers pass a negative count for a phase not yet begun, which gives 0; 50 of 200
// gives 0.25, and an empty total counts as done.
float share (juce::int64 done, juce::int64 total)
{
    return total > 0 ? (float) std::clamp ((double) done / (double) total, 0.0, 1.0) : 1.0f;
}
} // namespace

// The instance must be prepared already, as its latency is copied once here. At least two channels
// are allocated because each block hands channels 0 and 1 to the writer. The silence lengths are
// computed from settings, so that member has to stay declared before them.
OfflineRun::OfflineRun (TarvoAudioProcessor& p, ExportWriter& w, const OfflineRenderer::Settings& s,
                        OfflineRenderer::Progress& pr)
    : instance (p), writer (w), settings (s), progress (pr),
      buffer (std::max ({ p.getTotalNumInputChannels(), p.getTotalNumOutputChannels(), 2 }), s.blockSize),
      latency (p.getLatencySamples()), shortSilence (frames (kShortSilenceSeconds)), longSilence (frames (kLongSilenceSeconds))
{
}

juce::int64 OfflineRun::frames (double seconds) const
{
    return (juce::int64) std::ceil (seconds * settings.sampleRate);
}

bool OfflineRun::block (int n)
{
    // The last argument keeps the existing memory when a block is shorter, so cut blocks need no
    // new allocation.
    buffer.setSize (buffer.getNumChannels(), n, false, false, true);
    buffer.clear();
    midi.clear();
    instance.processBlock (buffer, midi);
    const bool written = writer.write (buffer.getReadPointer (0), buffer.getReadPointer (1), n);
    position += n;
    float peak = 0.0f;
    // A buffer still flagged as cleared was not written to, so it is silent without a scan.
    if (! buffer.hasBeenCleared())
        for (int c = 0; c < buffer.getNumChannels(); ++c)
            peak = std::max (peak, buffer.getMagnitude (c, 0, n));
    // Silence is counted in whole blocks: one sample above the threshold, in any channel, sets the
    // run back to 0.
    silentRun = peak > OfflineRenderer::kSilence ? 0 : silentRun + n;
    return written;
}

bool OfflineRun::tailOver() const
{
    // At 48000 Hz with blocks of 128, the short silence of 2400 frames is reached after 19 blocks,
    // the long one of 24000 after 188.
    return silentRun >= longSilence || (silentRun >= shortSilence && ! instance.getKit().anyActive());
}

bool OfflineRun::stopRequested (Outcome& outcome) const
{
    outcome.cancelled = progress.cancel.load();
    return outcome.cancelled;
}

void OfflineRun::startPattern()
{
    setRunParameter (instance, true);
    instance.getSequencer().runRequest.store (true);
}

void OfflineRun::stopPattern()
{
    stopOwnTransport (instance.getSequencer());
    setRunParameter (instance, false);
}

OfflineRun::Outcome OfflineRun::pattern (double loopSeconds)
{
    Outcome outcome;
    // The sequencer stops where its loop ends, in its own time: the block across
    // that point is cut there, so the next loop's first step never sounds. The
    // written loop ends later by the latency.
    const juce::int64 loopFrames = frames (loopSeconds);
    // For a 2 second loop at 48000 Hz with a latency of 100, loopFrames is 96000 and loopEnd is
    // 96100.
    const juce::int64 loopEnd = latency + loopFrames;
    const juce::int64 total = loopEnd + frames (std::max (settings.capSeconds, kMinTailCapSeconds));
    startPattern();
    bool stopped = false;
    while (! stopRequested (outcome))
    {
        // With blocks of 1024 and a loop of 96000 frames, the 94th block is cut to 768, so the
        // stop falls on the boundary. Afterwards only the total limits a block.
        const juce::int64 limit = stopped ? total : std::min (total, loopFrames);
        if (! block ((int) std::min<juce::int64> (limit - position, settings.blockSize)))
        {
            outcome.failed = true;
            break;
        }
        if (position >= loopFrames && ! stopped)
        {
            stopPattern();
            stopped = true;
        }
        progress.fraction.store (kBodyShare * share (position, loopEnd) + (1.0f - kBodyShare) * share (position - loopEnd, total - loopEnd));
        // Silence is tested before the cap, so a tail that dies out right at the cap is not marked
        // truncated.
        if (position >= loopEnd && tailOver())
            break;
        if (position >= total)
        {
            outcome.truncated = true;
            break;
        }
    }
    return outcome;
}

OfflineRun::Outcome OfflineRun::song (int passages)
{
    Outcome outcome;
    auto& song = instance.getSong();
    // Progress counts from this value, so the counter need not start at zero.
    const int passagesBefore = instance.getSequencer().passages.load();
    song.playFrom (0);
    const juce::int64 cap = latency + frames (std::max (settings.capSeconds, kMinSongCapSeconds));
    const juce::int64 tailCap = frames (kSongTailCapSeconds);
    // Negative while the song plays, then the position from which the tail is measured.
    juce::int64 songEnd = -1;
    while (! stopRequested (outcome))
    {
        if (! block (settings.blockSize))
        {
            outcome.failed = true;
            break;
        }
        // What the live timer does without a worker: the swap pass empties the
        // retire slots that every pattern hand-over fills, then the song advances.
        instance.serviceMachineChanges();
        if (songEnd < 0 && ! song.playing())
            songEnd = position;
        else if (songEnd < 0 && position >= cap)
        {
            // Reaching the cap stops the song but not the render: the tail still follows, and the
            // result stays marked truncated.
            song.stop();
            outcome.truncated = true;
            songEnd = position;
        }
        const juce::int64 played = instance.getSequencer().passages.load() - passagesBefore;
        progress.fraction.store (songEnd < 0 ? kBodyShare * share (played, passages)
                                             : kBodyShare + (1.0f - kBodyShare) * share (position - songEnd, tailCap));
        if (songEnd >= 0 && tailOver())
            break;
        if (songEnd >= 0 && position - songEnd >= tailCap)
        {
            outcome.truncated = true;
            break;
        }
    }
    return outcome;
}
} // namespace tarvo
