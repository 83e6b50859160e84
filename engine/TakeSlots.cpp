/*
 * Records takes into a fixed set of slots that go from idle to recording to finished and back to
 * idle. The audio thread starts and fills a slot, and the message thread copies a finished one out
 * and frees it. The state alone hands a slot over: each side writes the other fields first and
 * stores the state last with release, and the other side loads it with acquire before it touches
 * them.
 */
#include "engine/TakeSlots.h"

#include <algorithm>
#include <cmath>

namespace tarvo
{
namespace
{
constexpr int kTracks = 16;

bool isTrack (int t) { return t >= 0 && t < kTracks; }

int nextTrack (int t) { return (t + 1) % kTracks; }

// A missing channel or input counts as silence, so the mix needs no special case.
float at (const float* run, int i) { return run != nullptr ? run[i] : 0.0f; }
} // namespace

int TakeSlots::bufferSize() const { return static_cast<int> (std::ceil (kBufferSeconds * sampleRate)); }

// Every buffer zeroed at the size of the rate, every slot idle.
void TakeSlots::sizeBuffers()
{
    for (auto& p : slots)
    {
        p.buffer.assign (static_cast<size_t> (bufferSize()), 0.0f);
        p.state.store (TakeSlot::Idle, std::memory_order_release);
    }
}

void TakeSlots::prepare (double rate, int latencySamples)
{
    sampleRate = rate;
    latency = std::max (0, latencySamples);
    // Before the first request there are no buffers to resize. Afterwards a new rate also discards
    // running and uncollected takes, since every slot becomes idle.
    if (prepared())
        sizeBuffers();
}

void TakeSlots::prepareBuffers()
{
    // Sizing again would wipe takes in progress.
    if (prepared())
        return;
    sizeBuffers();
    // Set last, so that whoever sees the slots as prepared also finds full-size buffers.
    ready.store (true, std::memory_order_release);
}

void TakeSlots::prepareBuffersIfRequested (int recorderMachine, const RequestedMachines& requested)
{
    if (prepared() || recorderMachine < 0)
        return;
    for (const auto& machine : requested)
        if (machine.load() == recorderMachine)
        {
            prepareBuffers();
            return;
        }
}

// The slot already recording for this track (the take restarts), else the first idle one.
TakeSlot* TakeSlots::slotFor (int track)
{
    for (auto& p : slots)
        if (p.state.load (std::memory_order_acquire) == TakeSlot::Recording && p.track == track)
            return &p;
    // Finished slots are passed over until they are collected, so with all slots busy a new take
    // is refused.
    for (auto& p : slots)
        if (p.state.load (std::memory_order_acquire) == TakeSlot::Idle)
            return &p;
    return nullptr;
}

TakeStart TakeSlots::start (int track, const TakeRequest& request, int offset, int captureMask)
{
    // Written as a negated comparison so that a NaN length is refused as well.
    if (! prepared() || ! isTrack (track) || ! (request.length > 0.0))
        return {};

    // A take never lands on the track that asked for it: track 4 with no valid destination, or
    // with itself, gives 5, and track 15 wraps to 0.
    int destination = isTrack (request.destination) ? request.destination : nextTrack (track);
    if (destination == track)
        destination = nextTrack (track);

    TakeSlot* p = slotFor (track);
    if (p == nullptr)
        return {};

    p->track = track;
    p->source = isTrack (request.source) ? request.source : -1;
    p->destination = destination;
    p->mainL = request.mainL;
    p->mainR = request.mainR;
    p->inL = request.inL;
    p->inR = request.inR;
    p->divisor = std::clamp (request.rateDivisor, 1, 8);
    p->phase = 0;
    p->written = 0;
    // Counted in incoming frames, of which one in `divisor` is stored: a buffer of 100 at divisor
    // 2 covers 200. The minimum is taken before the cast, so a huge length cannot overflow the
    // int.
    const double capacity = static_cast<double> (p->buffer.size()) * p->divisor;
    p->remaining = static_cast<int> (std::min (std::round (request.length * sampleRate), capacity));
    // The output lags by the latency, so that many frames pass unrecorded after the offset: with
    // offset 10 and latency 64 the first one recorded is frame 74.
    p->skip = latency;
    p->start = std::max (0, offset);
    p->rate = sampleRate / p->divisor;

    TakeStart started { true, -1 };
    // Names the source only when its pair is not captured yet, which tells the caller to clear it
    // and add it to the mask.
    if (p->source >= 0 && (captureMask & (1 << p->source)) == 0)
        started.captureTrack = p->source;

    p->state.store (TakeSlot::Recording, std::memory_order_release);
    return started;
}

void TakeSlots::record (TakeSlot& p, const TakeSources& sources, int n)
{
    const bool fromTrack = p.source >= 0;
    const float* left = fromTrack ? sources.trackL[static_cast<size_t> (p.source)] : sources.mainL;
    const float* right = fromTrack ? sources.trackR[static_cast<size_t> (p.source)] : sources.mainR;
    if (right == nullptr)
        right = left; // a mono output counts its channel twice

    const int size = static_cast<int> (p.buffer.size());
    for (int i = p.start; i < n; ++i)
    {
        if (p.skip > 0)
        {
            --p.skip;
            continue;
        }
        // At divisor 2 the phase runs 0, 1, 0, 1, so frames 0, 2 and 4 of five are stored. All
        // four gains apply at once, so a take can mix the input with its source.
        if (p.phase == 0 && p.written < size)
            p.buffer[static_cast<size_t> (p.written++)] = p.mainL * at (left, i) + p.mainR * at (right, i)
                                                          + p.inL * at (sources.inputL, i) + p.inR * at (sources.inputR, i);
        if (++p.phase >= p.divisor)
            p.phase = 0;
        // Counts incoming frames, stored or not. A length that rounds to 0 still records one frame
        // before the take finishes.
        if (p.remaining-- <= 1)
        {
            p.state.store (TakeSlot::Finished, std::memory_order_release);
            break;
        }
    }
    // The offset holds only for the block with the trigger; later blocks are read from their first
    // sample.
    p.start = 0;
}

void TakeSlots::recordBlock (const TakeSources& sources, int n)
{
    if (! prepared())
        return;
    for (auto& p : slots)
        if (p.state.load (std::memory_order_acquire) == TakeSlot::Recording)
            record (p, sources, n);
}

int TakeSlots::recordingCaptureMask() const
{
    int mask = 0;
    // Takes from the main pair add no bit, as they need no capture.
    for (const auto& p : slots)
        if (p.state.load (std::memory_order_acquire) == TakeSlot::Recording && p.source >= 0)
            mask |= 1 << p.source;
    return mask;
}

std::vector<FinishedTake> TakeSlots::collectFinished()
{
    std::vector<FinishedTake> finished;
    for (auto& p : slots)
    {
        if (p.state.load (std::memory_order_acquire) != TakeSlot::Finished)
            continue;
        // Only the part written is copied, without the unused rest of the buffer.
        const auto end = p.buffer.begin() + std::min<std::ptrdiff_t> (p.written, static_cast<std::ptrdiff_t> (p.buffer.size()));
        auto sample = makeSample ({ p.buffer.begin(), end }, p.rate,
                                  "TAKE-" + juce::String (p.destination + 1).paddedLeft ('0', 2));
        finished.push_back ({ p.destination, std::move (sample) });
        // Must follow the copy: once idle, the slot can be given to a new take that overwrites the
        // buffer.
        p.state.store (TakeSlot::Idle, std::memory_order_release);
    }
    return finished;
}
} // namespace tarvo
