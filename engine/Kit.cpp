// The kit's machine pairs, pad notes and hits.
#include "engine/Kit.h"

#include "engine/ChainTargets.h"
#include "engine/Pattern.h"
#include "machines/MachineRegistry.h"

#include <algorithm>
#include <cmath>

namespace tarvo
{
namespace
{
constexpr std::uint32_t kLfoSeedBase = 128016109u;
constexpr std::uint32_t kLfoSeedStep = 7919u;

bool isTrack (int track) { return static_cast<unsigned> (track) < static_cast<unsigned> (Kit::kTracks); }

// The choke group of a track: 0 (none) without a pointer or below 1.
int chokeGroup (const Voice& v)
{
    if (v.binding.choke == nullptr)
        return 0;
    const float g = chain::valueOf (v.binding.choke);
    return g >= 1.0f ? static_cast<int> (g) : 0;
}

const seq::PatternLocks* locksOf (const seq::Pattern* pattern, int track)
{
    return pattern != nullptr ? &pattern->tracks[track].patternLocks : nullptr;
}
} // namespace

Kit::Kit()
{
    for (auto& v : voices)
        v.installMachine (makePair (0));
    for (int s = 0; s < kTracks; ++s)
        padNotes[(size_t) s].exchange (kFirstPadNote + s);
}

void Kit::prepare (double newSampleRate, int newBlockSize)
{
    playWaitingHits();
    sampleRate = newSampleRate;
    blockSize = newBlockSize;
    for (auto& v : voices)
        v.prepare (newSampleRate, newBlockSize);

    const size_t length = static_cast<size_t> (std::max (newBlockSize, 1));
    for (int t = 0; t < kTracks; ++t)
    {
        lfoBuffers[(size_t) t].assign (length, 1.0f);
        neighbourBuffers[(size_t) t].assign (length, 0.0f);
        Voice& v = voices[(size_t) t];
        v.setTrackIndex (t);
        v.seedLfo (kLfoSeedBase + kLfoSeedStep * static_cast<std::uint32_t> (t));
    }
    gridBound = false;
    hitSinceSegment = true;
}

void Kit::reset()
{
    playWaitingHits();
    for (auto& v : voices)
        v.reset();
    gridBound = false;
    hitSinceSegment = true;
}

std::unique_ptr<MachinePair> Kit::makePair (int machine)
{
    const MachineDescriptor& row = MachineRegistry::get (machine);
    auto pair = std::make_unique<MachinePair>();
    if (row.factory != nullptr)
        for (auto& m : pair->machines)
            m = row.factory();
    pair->index = std::clamp (machine, 0, MachineRegistry::count() - 1);
    return pair;
}

bool Kit::requestMachine (int track, int machine)
{
    Voice& v = voices[(size_t) track];
    if (! v.canSwap())
        return false;

    auto pair = makePair (machine);
    if (pairCreated)
        pairCreated (track, *pair);

    if (sampleRate > 0.0)
    {
        const int factor = v.oversampling() ? 4 : 1;
        for (auto& m : pair->machines)
            if (m != nullptr)
                m->prepare (v.getHostRate() * factor, v.getMaxBlock() * factor);
    }

    v.requestMachine (std::move (pair));
    return true;
}

bool Kit::withdrawMachine (int track)
{
    return voices[(size_t) track].withdrawPending();
}

void Kit::collectRetired()
{
    for (auto& v : voices)
        v.collectRetired();
}

void Kit::beginBlock()
{
    playWaitingHits();
    for (auto& v : voices)
        v.beginBlock();
}

void Kit::setNote (int slot, int note)
{
    if (isTrack (slot))
        padNotes[(size_t) slot].exchange (std::clamp (note, 0, 127));
}

int Kit::slotForNote (int note) const
{
    for (int s = 0; s < kTracks; ++s)
        if (padNotes[(size_t) s].load() == note)
            return s;
    return -1;
}

int Kit::noteOfSlot (int slot) const
{
    return isTrack (slot) ? padNotes[(size_t) slot].load() : -1;
}

void Kit::trigger (int track, float velocity, const seq::Step* step, int slideSamples, const seq::PatternLocks* locks,
                   std::uint32_t mark)
{
    if (! isTrack (track))
        return;

    Voice& v = voices[(size_t) track];
    if (waitingCount == kMaxWaitingHits)
        playWaitingHits();
    // A waiting track of the group is choked once it has played (this hit then waits too).
    std::uint32_t chokesLater = 0;
    if (const int group = chokeGroup (v); group >= 1)
        for (int u = 0; u < kTracks; ++u)
            if (u != track && chokeGroup (voices[(size_t) u]) == group)
            {
                if (((waitingMask >> u) & 1u) != 0)
                    chokesLater |= 1u << u;
                else
                    voices[(size_t) u].choke();
            }

    hitSinceSegment = true;
    WaitingHit hit;
    hit.track = track;
    hit.velocity = velocity;
    hit.slideSamples = slideSamples;
    hit.chokes = chokesLater;
    hit.mark = mark;
    // A track that waits begins its next hit once the waiting one has played.
    hit.begun = ((waitingMask >> track) & 1u) == 0;
    if (hit.begun)
        hit.playable = v.beginHit (step, slideSamples, locks);
    if (waitingCount == 0 && ! heldElsewhere (track))
    {
        playHit (track, hit.playable, velocity, step, locks);
        return;
    }
    hit.transpose = v.getTranspose();
    hit.tempo = v.getTempo();
    wait (hit, step, locks);
}

// Queues a hit with copies of its step and locks: the copy they come from may
// be retired before the hit plays.
void Kit::wait (const WaitingHit& hit, const seq::Step* step, const seq::PatternLocks* locks)
{
    WaitingHit& w = waiting[(size_t) waitingCount++];
    w = hit;
    w.hasStep = step != nullptr;
    w.hasLocks = locks != nullptr;
    if (step != nullptr)
        w.step = *step;
    if (locks != nullptr)
        w.locks = *locks;
    waitingMask |= 1u << hit.track;
}

void Kit::playWaitingHits()
{
    if (waitingCount == 0)
        return;
    // A listener's take poll may not trigger: the queue is the one being played.
    for (int i = 0; i < waitingCount; ++i)
    {
        const WaitingHit& w = waiting[(size_t) i];
        playWaiting (w);
        if (listener != nullptr)
            listener->waitingHitPlayed (w.track, w.mark);
    }
    waitingCount = 0;
    waitingMask = 0;
}

// A waiting hit with the tempo and transposition it came with; one that came
// while its track waited begins here, after the hits before it.
void Kit::playWaiting (const WaitingHit& w)
{
    for (int u = 0; u < kTracks; ++u)
        if (((w.chokes >> u) & 1u) != 0)
            voices[(size_t) u].choke();
    Voice& v = voices[(size_t) w.track];
    const float transpose = v.getTranspose();
    const double bpm = v.getTempo();
    v.setTranspose (w.transpose);
    v.setTempo (w.tempo);
    const auto* step = w.hasStep ? &w.step : nullptr;
    const auto* locks = w.hasLocks ? &w.locks : nullptr;
    const bool playable = w.begun ? w.playable : v.beginHit (step, w.slideSamples, locks);
    playHit (w.track, playable, w.velocity, step, locks);
    v.setTranspose (transpose);
    v.setTempo (bpm);
    if (w.cut)
        v.cutEndless();
}

// The machine side of a hit the voice began: its machine parameters with the
// LFO multipliers of the hit's sample, the machine's trigger, and the
// note-following neighbour machine on the next track.
void Kit::playHit (int track, bool begun, float velocity, const seq::Step* step, const seq::PatternLocks* locks)
{
    if (begun)
    {
        takeMachineLfos (track);
        voices[(size_t) track].playHit (velocity, step, locks);
    }
    voices[(size_t) ((track + 1) % kTracks)].triggerFollower (velocity);
}

// Another track's HOLD LFO holds a value for this track's machine parameters.
bool Kit::heldElsewhere (int track) const
{
    for (int s = 0; s < kTracks; ++s)
        if (s != track && voices[(size_t) s].lfoHoldsMachineOf (track))
            return true;
    return false;
}

void Kit::triggerNote (int note, float velocity, const seq::Pattern* pattern, std::uint32_t mark)
{
    for (int s = 0; s < kTracks; ++s)
        if (padNotes[(size_t) s].load() == note)
            trigger (s, velocity, nullptr, 0, locksOf (pattern, s), mark);
}

void Kit::triggerTransposed (int track, float velocity, float semitones, const seq::Pattern* pattern, std::uint32_t mark)
{
    if (! isTrack (track))
        return;
    Voice& v = voices[(size_t) track];
    v.setTranspose (semitones);
    trigger (track, velocity, nullptr, 0, locksOf (pattern, track), mark);
    v.setTranspose (0.0f);
}

// A waiting hit keeps the tempo of its own sample.
void Kit::setTempo (double bpm)
{
    tempo = bpm;
    for (auto& v : voices)
        v.setTempo (bpm);
}

// A waiting track is cut once its hit has played: the hits of its sample still
// come in after the cut, before anything renders.
void Kit::cutEndless()
{
    for (int i = 0; i < waitingCount; ++i)
        waiting[(size_t) i].cut = true;
    for (int t = 0; t < kTracks; ++t)
        if (((waitingMask >> t) & 1u) == 0)
            voices[(size_t) t].cutEndless();
}

bool Kit::anyActive() const
{
    return std::any_of (voices.begin(), voices.end(), [] (const Voice& v) { return v.isActive(); });
}
} // namespace tarvo
