// Rendering the kit: segments split at retrig points, the LFO routing of each
// segment, neighbour-effect feeding and the routing to outputs and captures.
#include "engine/Kit.h"

#include "engine/ChainTargets.h"
#include "engine/chain/DcBlockerLanes.h"

#include <algorithm>
#include <cmath>

namespace tarvo
{
namespace
{
using Destination = Kit::Destination;

// Copies `count` pairs advanced by `offset` samples; absent pairs stay absent.
void offsetPairs (const Destination* from, Destination* to, int count, int offset)
{
    for (int i = 0; i < count; ++i)
    {
        to[i] = from[i];
        if (to[i].left != nullptr)
        {
            to[i].left += offset;
            to[i].right += offset;
        }
    }
}

float* offsetRun (float* run, int offset) { return run != nullptr ? run + offset : nullptr; }

// The output index a track's "out" names: 0 (main) without a pointer.
int outputOf (const Voice& v)
{
    if (v.binding.out == nullptr)
        return 0;
    const float o = chain::valueOf (v.binding.out);
    return std::isfinite (o) ? std::clamp (static_cast<int> (o), 0, Kit::kOutputs - 1) : 0;
}

void addInto (const Destination& from, const Destination& to, int n)
{
    if (to.left == nullptr)
        return;
    for (int i = 0; i < n; ++i)
    {
        to.left[i] += from.left[i];
        to.right[i] += from.right[i];
    }
}

// The batch render of the track's machine class, or null.
BatchRender batchOf (const Voice& v)
{
    const Machine* m = v.activeMachine();
    return m != nullptr && ! v.isNeighbour() ? m->batchRender() : nullptr;
}

// Marks the tracks (feeders aside) whose machine class shares its batch render
// with another such track's.
void markShared (const Voice* voices, const bool* feeder, bool* shared)
{
    BatchRender batch[Kit::kTracks] {};
    for (int t = 0; t < Kit::kTracks; ++t)
        batch[t] = feeder[t] ? nullptr : batchOf (voices[t]);
    for (int t = 0; t < Kit::kTracks; ++t)
        for (int u = 0; u < Kit::kTracks && batch[t] != nullptr && ! shared[t]; ++u)
            shared[t] = u != t && batch[u] == batch[t];
}

// Renders the instances the tracks deferred: those of one class side by side
// through its batch render, the others alone.
void renderDeferred (Voice::MachineRun* runs, int count)
{
    bool done[Kit::kTracks] {};
    Machine* group[Kit::kTracks] {};
    float* outs[Kit::kTracks] {};
    for (int t = 0; t < count; ++t)
    {
        const Voice::MachineRun& run = runs[t];
        if (run.deferred == nullptr || done[t])
            continue;
        const BatchRender batch = run.deferred->batchRender();
        int size = 0;
        for (int u = t; u < count && batch != nullptr; ++u)
            if (runs[u].deferred != nullptr && ! done[u] && runs[u].m == run.m && runs[u].deferred->batchRender() == batch)
            {
                group[size] = runs[u].deferred;
                outs[size] = runs[u].buffer;
                done[u] = true;
                ++size;
            }
        if (size > 1)
            batch (group, outs, size, run.m);
        else
            run.deferred->process (run.buffer, run.m);
    }
}

// The DC blockers of the tracks that render, side by side.
void blockDc (Voice* voices, const Voice::MachineRun* runs)
{
    dsp::DcBlocker* blockers[Kit::kTracks] {};
    float* blocks[Kit::kTracks] {};
    int count = 0;
    int n = -1;
    for (int t = 0; t < Kit::kTracks; ++t)
    {
        const Voice::MachineRun& run = runs[t];
        if (run.host == nullptr)
            continue;
        n = n < 0 ? run.n : n;
        if (run.n != n) // a track of another length (none in a prepared kit) runs alone
        {
            voices[t].getDcBlocker().run (run.host, run.n);
            continue;
        }
        blockers[count] = &voices[t].getDcBlocker();
        blocks[count] = run.host;
        ++count;
    }
    dsp::blockSideBySide (blockers, blocks, count, n);
}
} // namespace

void Kit::render (const Destination* outputs, float* delaySend, float* reverbSend, int numSamples,
                  const Destination* captures)
{
    playWaitingHits();
    if (numSamples < 1 || blockSize < 1)
        return;

    Destination shiftedOutputs[kOutputs];
    Destination shiftedCaptures[kTracks];

    for (int pos = 0; pos < numSamples;)
    {
        // A segment never exceeds the prepared block, whatever the caller sends.
        // Nor does it run past a retrig or a tail check, nor past a control point
        // while the control values move.
        const bool bound = beginSegment();
        int len = std::min (numSamples - pos, blockSize);
        for (const auto& v : voices)
        {
            if (v.hasRetrigs())
                len = std::min (len, std::max (v.getRetrigCountdown(), 1));
            len = std::min (len, bound ? v.samplesToControlPoint() : v.samplesToTailCheck());
        }

        if (pos > 0 || len < numSamples)
        {
            offsetPairs (outputs, shiftedOutputs, kOutputs, pos);
            if (captures != nullptr)
                offsetPairs (captures, shiftedCaptures, kTracks, pos);
            renderSegment (shiftedOutputs, offsetRun (delaySend, pos), offsetRun (reverbSend, pos), len,
                           captures != nullptr ? shiftedCaptures : nullptr);
        }
        else
        {
            renderSegment (outputs, delaySend, reverbSend, len, captures);
        }

        for (auto& v : voices)
            if (v.hasRetrigs())
                v.advanceRetrig (len);
        pos += len;
    }
}

// The LFOs are routed again on a control point, after a hit, and at any
// segment while nothing moves the control values between hits. The grid binds
// from the first segment that needs it to the first control point that does not.
// A hit's retrigs are armed after the routing, with the multipliers of the hit's sample.
bool Kit::beginSegment()
{
    const bool onPoint = std::any_of (voices.begin(), voices.end(), [] (const Voice& v) { return v.atControlPoint(); });
    if (! gridBound || onPoint || hitSinceSegment)
        routeLfos();
    hitSinceSegment = false;

    const double samplesPerStep = sampleRate > 0.0 && tempo > 0.0 ? sampleRate * 60.0 / tempo * 0.25 : 0.0;
    for (auto& v : voices)
        v.armRetrig (samplesPerStep);

    gridBound = (gridBound && ! onPoint) || needsControlGrid();
    for (auto& v : voices)
        v.setControlFree (! gridBound);
    return gridBound;
}

// A slide, or an LFO on a chain value of a track that sounds (or may wake on
// its own, a neighbour machine) or on the settings of another LFO, moves the
// control values between hits.
bool Kit::needsControlGrid() const
{
    auto movesChain = [this] (const Voice& source) {
        if (! source.lfoOnChain())
            return false;
        const int target = source.getLfoTrack();
        const int x = source.getLfoChainDest() + chain::kFirst;
        if (target < 0 || (x >= chain::kLfos && x <= chain::kLfom))
            return true;
        const Voice& v = voices[(size_t) target];
        return v.isActive() || v.isNeighbour();
    };
    return std::any_of (voices.begin(), voices.end(),
                        [&movesChain] (const Voice& v) { return v.slideRunning() || movesChain (v); });
}

// A hit takes the value each LFO aimed at its machine parameters has on its own sample.
void Kit::takeMachineLfos (int track)
{
    Voice& v = voices[(size_t) track];
    v.lfoClearMachine();
    for (const Voice& source : voices)
        if (source.getLfoMachineDest() >= 0 && (source.getLfoTrack() < 0 || source.getLfoTrack() == track))
            v.lfoMultiplyMachine (source.getLfoMachineDest(), source.lfoValueNow());
}

void Kit::routeLfos()
{
    for (auto& v : voices)
        v.lfoPrepare();
    for (auto& v : voices)
        v.lfoClearInputs();

    for (int j = 0; j < kTracks; ++j)
    {
        const Voice& source = voices[(size_t) j];
        const int target = source.getLfoTrack();
        const int first = target < 0 ? 0 : target;
        const int last = target < 0 ? kTracks - 1 : target;
        for (int k = first; k <= last; ++k)
        {
            Voice& v = voices[(size_t) k];
            if (source.getLfoMachineDest() >= 0)
                continue; // a hit takes it (takeMachineLfos)
            if (source.getLfoChainDest() >= 0)
                v.lfoMultiplyChain (source.getLfoChainDest(), source.getLfoValue());
            else
                v.lfoAddVolumeInput (lfoBuffers[(size_t) j].data());
        }
    }
}

void Kit::runLfos (int m)
{
    for (int j = 0; j < kTracks; ++j)
    {
        Voice& v = voices[(size_t) j];
        v.lfoAdvance (lfoBuffers[(size_t) j].data(), m, ! v.lfoFollowsOwnSound());
    }
}

void Kit::renderFeeders (const bool* neighbour, int m)
{
    bool rendered[kTracks] {};
    auto isFeeder = [neighbour] (int t) { return neighbour[(t + 1) % kTracks]; };
    auto renderOne = [&] (int t) {
        voices[(size_t) t].render (nullptr, nullptr, nullptr, nullptr, m);
        rendered[t] = true;
    };

    for (int pass = 0; pass < kTracks; ++pass)
        for (int t = 0; t < kTracks; ++t)
            if (isFeeder (t) && ! rendered[t] && (! neighbour[t] || rendered[(t + kTracks - 1) % kTracks]))
                renderOne (t);

    // A closed ring of neighbour machines: render the rest all the same.
    for (int t = 0; t < kTracks; ++t)
        if (isFeeder (t) && ! rendered[t])
            renderOne (t);
}

void Kit::renderOutputs (const Destination* outputs, float* delaySend, float* reverbSend, int n,
                         const Destination* captures, const bool* feeder, const bool* neighbour)
{
    // Each step runs for every track before the next: instances of one machine
    // class side by side in their batches, the DC blockers side by side, and
    // the outputs in track order.
    bool shared[kTracks] {};
    markShared (voices.data(), feeder, shared);
    Voice::MachineRun runs[kTracks];
    // A neighbour machine renders alone (render), waking on its input's first sound.
    for (int t = 0; t < kTracks; ++t)
        if (! feeder[t] && ! neighbour[t])
            runs[t] = voices[(size_t) t].renderMachines (n, shared[t]);
    renderDeferred (runs, kTracks);
    for (int t = 0; t < kTracks; ++t)
        voices[(size_t) t].toHostRate (runs[t]);
    blockDc (voices.data(), runs);

    for (int t = 0; t < kTracks; ++t)
    {
        if (feeder[t])
            continue;

        Voice& v = voices[(size_t) t];
        // The main pair stands in for an absent output; with the main pair absent
        // too the track renders into no pair.
        const int o = outputOf (v);
        const Destination& out = outputs[o].left != nullptr ? outputs[o] : outputs[0];

        const bool captured = captures != nullptr && captures[t].left != nullptr;
        const Destination& to = captured ? captures[t] : out;
        if (neighbour[t])
            v.render (to.left, to.right, delaySend, reverbSend, n);
        else
            v.writeHost (runs[t], to.left, to.right, delaySend, reverbSend);
        if (captured)
            addInto (captures[t], out, n);
    }
}

void Kit::renderSegment (const Destination* outputs, float* delaySend, float* reverbSend, int numSamples,
                         const Destination* captures)
{
    const int m = std::min (numSamples, static_cast<int> (lfoBuffers[0].size()));
    runLfos (m);

    bool neighbour[kTracks] {};
    bool feeder[kTracks] {};
    bool anyNeighbour = false;
    for (int t = 0; t < kTracks; ++t)
    {
        neighbour[t] = voices[(size_t) t].isNeighbour();
        anyNeighbour = anyNeighbour || neighbour[t];
    }

    for (int t = 0; t < kTracks; ++t)
    {
        feeder[t] = neighbour[(t + 1) % kTracks];
        float* capture = nullptr;
        if (feeder[t])
        {
            capture = neighbourBuffers[(size_t) t].data();
            std::fill (capture, capture + m, 0.0f);
        }
        const float* input = neighbour[t] ? neighbourBuffers[(size_t) ((t + kTracks - 1) % kTracks)].data() : nullptr;
        voices[(size_t) t].setNeighbourRouting (capture, input);
    }

    if (anyNeighbour)
        renderFeeders (neighbour, m);

    renderOutputs (outputs, delaySend, reverbSend, numSamples, captures, feeder, neighbour);
}
} // namespace tarvo
