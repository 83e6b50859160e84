/*
 * Turns a Link session into a play head and tempo decisions. LinkSync reads the session as a
 * Capture, and LinkPlayHead::follow takes a shared tempo and beat for each block and holds back a
 * requested start until a multiple of four beats. linkTempoTick weighs the local tempo against the
 * shared one and only returns a step; its caller carries it out.
 */
#include "engine/AbletonLink.h"

#include <ableton/Link.hpp>

#include <chrono>
#include <cmath>

LinkSync::LinkSync() : link (std::make_unique<ableton::Link> (kInitialTempo))
{
    link->enableStartStopSync (false);
}

LinkSync::~LinkSync() = default;

void LinkSync::prepare (double newSampleRate, int newBlockSize)
{
    if (newSampleRate > 0.0)
        sampleRate = newSampleRate;
    if (newBlockSize > 0)
        blockSize = newBlockSize;
}

void LinkSync::setEnabled (bool on)
{
    // exchange hands back the former state, so the endpoint is touched only on a real change.
    if (enabled.exchange (on) != on)
        link->enable (on);
}

int LinkSync::numPeers() const
{
    return (int) link->numPeers();
}

void LinkSync::setTempo (double bpm)
{
    // Link hands out a copy of the session state, so a new tempo reaches the session only with the
    // commit.
    auto state = link->captureAppSessionState();
    state.setTempo (juce::jlimit (kMinTempo, kMaxTempo, bpm), link->clock().micros());
    link->commitAppSessionState (state);
}

LinkSync::Capture LinkSync::capture() const
{
    const auto state = link->captureAudioSessionState();
    // 512 samples at 44100 Hz look 11609 microseconds ahead.
    const std::chrono::microseconds ahead ((int64_t) ((double) blockSize / sampleRate * 1.0e6));
    return { true, state.tempo(), state.beatAtTime (link->clock().micros() + ahead, kQuantum) };
}

//==============================================================================
juce::Optional<juce::AudioPlayHead::PositionInfo> LinkPlayHead::getPosition() const
{
    PositionInfo info;
    info.setPpqPosition (beats);
    info.setBpm (tempo);
    info.setIsPlaying (playing);
    return info;
}

void LinkPlayHead::forgetStart()
{
    startPending = false;
    started = false;
}

namespace
{
// The first multiple of the quantum at or after beat, or the beat itself when
// that multiple lies less than 1e-9 beat above it.
double nextBoundary (double beat)
{
    const double boundary = std::ceil (beat / LinkSync::kQuantum) * LinkSync::kQuantum;
    return boundary - beat < 1.0e-9 ? beat : boundary;
}
} // namespace

void LinkPlayHead::follow (double sharedTempo, double sharedBeat, bool runRequest, int numSamples, double sampleRate)
{
    tempo = sharedTempo;
    playing = false;
    beats = 0.0;

    if (! runRequest)
    {
        forgetStart();
        return;
    }

    // The boundary is fixed once per request and held until forgetStart, so the position keeps
    // counting from the same beat.
    if (! started && ! startPending)
    {
        startBeat = nextBoundary (sharedBeat);
        startPending = true;
    }

    // At 120 BPM, 512 samples at 44100 Hz span about 0.023 beat, so a start at beat 8 begins in
    // the block that opens at 7.98, with beats at -0.02.
    const double blockBeats = sharedTempo / 60.0 * numSamples / std::max (sampleRate, 1.0);
    if (sharedBeat + blockBeats > startBeat)
    {
        started = true;
        startPending = false;
    }

    if (started)
    {
        playing = true;
        beats = sharedBeat - startBeat;
    }
}

//==============================================================================
namespace tarvo
{
LinkTempoStep linkTempoTick (LinkJoinWindow& window, std::uint32_t nowMs, double& pushed, double localBpm, double shared,
                             int peers)
{
    if (window.open)
    {
        // Until a peer shows up, pushed follows the local tempo, so edits made meanwhile do not
        // count as a change that would override the group found.
        if (peers <= 0)
        {
            pushed = localBpm;
            if (! window.endedAt (nowMs))
                return {};
            window.close();
            return { LinkTempoStep::Action::push, localBpm };
        }
        window.close();
    }

    // A local change is tested first and wins over the shared tempo: pushed 120, local 125 and
    // shared 120 push 125.
    if (std::abs (localBpm - pushed) > kLinkTempoDeadBand)
    {
        pushed = localBpm;
        return { LinkTempoStep::Action::push, localBpm };
    }

    if (shared > 0.0 && std::abs (shared - localBpm) > kLinkTempoDeadBand)
        return { LinkTempoStep::Action::adopt, juce::jlimit (kLinkAdoptMin, kLinkAdoptMax, shared) };

    return {};
}
} // namespace tarvo
