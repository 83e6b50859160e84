/*
 * Carries takes through the audio block and out to the message thread. A block starts by clearing
 * the capture pairs in use, then polls for requests and hands out write pointers for its parts,
 * and records once at its end; finished takes are collected later. The mask ties these steps
 * together: a set bit means that the track's pair is filled during the block and read when it is
 * recorded.
 */
#include "engine/TakeRecorder.h"

#include "machines/MachineRegistry.h"

#include <algorithm>

namespace tarvo
{
namespace
{
juce::String randomInstanceId()
{
    // Below 2^24, so it fits six hex digits; 0xa3f becomes "000a3f".
    const int value = juce::Random::getSystemRandom().nextInt (1 << 24);
    return juce::String::toHexString (value).toLowerCase().paddedLeft ('0', 6);
}

bool hasBit (std::uint32_t mask, int bit) { return (mask >> bit) & 1u; }
} // namespace

TakeRecorder::TakeRecorder()
    : recorder (MachineRegistry::indexOfId ("rm_rec")), id (randomInstanceId())
{
}

void TakeRecorder::prepare (double sampleRate, int n, int latencySamples)
{
    for (int t = 0; t < kTracks; ++t)
    {
        // The audio thread writes these without a bounds check, so no later block may be longer
        // than n.
        captureL[(size_t) t].assign ((size_t) n, 0.0f);
        captureR[(size_t) t].assign ((size_t) n, 0.0f);
    }
    mask = 0;
    takes.prepare (sampleRate, latencySamples);
}

std::uint32_t TakeRecorder::beginBlock (const Kit& kit, int n) noexcept
{
    std::uint32_t recorders = 0;
    // No track is reported before the slots have their buffers, so poll then asks no machine.
    if (recorder >= 0 && takes.prepared())
        for (int t = 0; t < kTracks; ++t)
            if (kit.voice (t).getMachineId() == recorder)
                recorders |= 1u << t;

    // Rebuilt from the running takes every block, which drops the tracks whose last take has
    // finished.
    mask = takes.recordingCaptureMask();
    for (int t = 0; t < kTracks; ++t)
        if (hasBit ((std::uint32_t) mask, t))
        {
            std::fill_n (captureL[(size_t) t].begin(), n, 0.0f);
            std::fill_n (captureR[(size_t) t].begin(), n, 0.0f);
        }
    return recorders;
}

void TakeRecorder::poll (Kit& kit, std::uint32_t recorderMask, int offset, bool mayStart) noexcept
{
    for (int t = 0; t < kTracks; ++t)
    {
        if (! hasBit (recorderMask, t))
            continue;
        auto* machine = kit.voice (t).activeMachine();
        if (machine == nullptr)
            continue;
        TakeRequest request;
        // The machine is asked first, so its request is collected even when no take may start, and
        // is then ignored.
        if (machine->collectTakeRequest (request) && mayStart)
            startTake (t, request, offset);
    }
}

void TakeRecorder::startTake (int track, const TakeRequest& request, int offset) noexcept
{
    const auto begun = takes.start (track, request, offset, mask);
    // No track comes back when the take was refused, records the main pair, or uses a pair already
    // in the mask. Clearing such a pair again would wipe what this block has captured for another
    // take.
    if (const int t = begun.captureTrack; t >= 0 && t < kTracks)
    {
        // beginBlock cleared only the pairs in use at that time, so this one still holds old
        // samples. The block's length is not known here, hence the whole buffer.
        std::fill (captureL[(size_t) t].begin(), captureL[(size_t) t].end(), 0.0f);
        std::fill (captureR[(size_t) t].begin(), captureR[(size_t) t].end(), 0.0f);
        mask |= 1 << t;
    }
}

const Kit::Destination* TakeRecorder::captures (int at) noexcept
{
    if (mask == 0)
        return nullptr;
    // Built anew for each part of the block, since a poll in between can add a track. The result
    // points into a member that the next call overwrites.
    for (int t = 0; t < kTracks; ++t)
        captureView[(size_t) t] = hasBit ((std::uint32_t) mask, t)
                                      ? Kit::Destination { captureL[(size_t) t].data() + at, captureR[(size_t) t].data() + at }
                                      : Kit::Destination {};
    return captureView.data();
}

void TakeRecorder::record (const float* mainL, const float* mainR, const float* inputL, const float* inputR, int n) noexcept
{
    TakeSources sources;
    sources.mainL = mainL;
    sources.mainR = mainR;
    for (int t = 0; t < kTracks; ++t)
        if (hasBit ((std::uint32_t) mask, t))
        {
            // From sample 0, unlike in captures: the parts of the block have filled the pair by
            // now, and each slot keeps its own start offset.
            sources.trackL[(size_t) t] = captureL[(size_t) t].data();
            sources.trackR[(size_t) t] = captureR[(size_t) t].data();
        }
    sources.inputL = inputL;
    sources.inputR = inputR;
    takes.recordBlock (sources, n);
}

void TakeRecorder::prepareIfRequested (const RequestedMachines& requested)
{
    takes.prepareBuffersIfRequested (recorder, requested);
}

std::vector<DeliveredTake> TakeRecorder::deliver (const juce::File& folder)
{
    std::vector<DeliveredTake> delivered;
    for (auto& take : takes.collectFinished())
    {
        // Clamped because it indexes the counters, and read before the take is moved away.
        const int destination = std::clamp (take.destination, 0, kTracks - 1);
        delivered.push_back (deliverTake (std::move (take), saveTakes, counters[(size_t) destination], folder));
        delivered.back().destination = destination;
    }
    return delivered;
}

juce::File TakeRecorder::folder (const juce::File& presetFolder) const
{
    return tarvo::takesFolder (presetFolder, id, folderOverride);
}

juce::Array<juce::File> TakeRecorder::takesOfTrack (const juce::File& presetFolder, int track) const
{
    return tarvo::trackTakeFiles (folder (presetFolder), track);
}
} // namespace tarvo
