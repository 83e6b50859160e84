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

void Kit::trigger (int track, float velocity, const seq::Step* step, int slideSamples, const seq::PatternLocks* locks)
{
    if (! isTrack (track))
        return;

    Voice& v = voices[(size_t) track];
    const int group = chokeGroup (v);
    if (group >= 1)
        for (int u = 0; u < kTracks; ++u)
            if (u != track && chokeGroup (voices[(size_t) u]) == group)
                voices[(size_t) u].choke();

    hitSinceSegment = true;
    if (v.beginHit (step, slideSamples, locks))
    {
        takeMachineLfos (track);
        v.playHit (velocity, step, locks);
    }
    voices[(size_t) ((track + 1) % kTracks)].triggerFollower (velocity);
}

void Kit::triggerNote (int note, float velocity, const seq::Pattern* pattern)
{
    for (int s = 0; s < kTracks; ++s)
        if (padNotes[(size_t) s].load() == note)
            trigger (s, velocity, nullptr, 0, locksOf (pattern, s));
}

void Kit::triggerTransposed (int track, float velocity, float semitones, const seq::Pattern* pattern)
{
    if (! isTrack (track))
        return;
    Voice& v = voices[(size_t) track];
    v.setTranspose (semitones);
    trigger (track, velocity, nullptr, 0, locksOf (pattern, track));
    v.setTranspose (0.0f);
}

void Kit::setTempo (double bpm)
{
    tempo = bpm;
    for (auto& v : voices)
        v.setTempo (bpm);
}

void Kit::cutEndless()
{
    for (auto& v : voices)
        v.cutEndless();
}

bool Kit::anyActive() const
{
    return std::any_of (voices.begin(), voices.end(), [] (const Voice& v) { return v.isActive(); });
}
} // namespace tarvo
