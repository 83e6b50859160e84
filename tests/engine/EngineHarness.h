#pragma once

// A parameter tree with the processor's three switches, for binding voices and
// kits in tests, and helpers to give voices probe pairs and render them.
#include "tests/support/SignalMeasures.h"
#include "engine/Kit.h"
#include "engine/ProbeMachines.h"
#include "engine/Voice.h"
#include "machines/ParamIds.h"
#include "machines/TrackParamBinding.h"
#include "machines/ParamTreeHost.h"

#include <atomic>
#include <cstdint>
#include <memory>
#include <vector>

namespace tarvo::test
{
struct EngineHarness
{
    ParamTreeHost host;
    std::atomic<bool> lfoOn { true };
    std::atomic<bool> fxOn { true };
    std::atomic<std::uint32_t> solo { 0 };

    TrackParamBinding bind (int track)
    {
        TrackParamBinding b = bindSlot (host.tree, track);
        b.lfoOn = &lfoOn;
        b.fxOn = &fxOn;
        b.soloMask = &solo;
        return b;
    }

    // Sets track parameter `key` of 0-based `track` in its own units.
    void set (int track, const char* key, float value) { host.set (ParamIds::trackId (track, key), value); }

    void bindKit (Kit& kit)
    {
        for (int t = 0; t < Kit::kTracks; ++t)
        {
            kit.voice (t).binding = bind (t);
            kit.voice (t).setTrackIndex (t);
        }
    }
};

// A pair of probe machines logging into `log`.
inline std::unique_ptr<MachinePair> probePair (ProbeLog& log, ProbeMachine::Settings s = {}, int index = 0)
{
    auto pair = std::make_unique<MachinePair>();
    pair->machines[0] = std::make_unique<ProbeMachine> (log, 0, s);
    pair->machines[1] = std::make_unique<ProbeMachine> (log, 1, s);
    pair->index = index;
    return pair;
}

inline std::unique_ptr<MachinePair> neighbourPair (ProbeLog& log, bool followNotes = false)
{
    auto pair = std::make_unique<MachinePair>();
    pair->machines[0] = std::make_unique<PassThroughNeighbour> (log, followNotes);
    pair->machines[1] = std::make_unique<PassThroughNeighbour> (log, followNotes);
    return pair;
}

inline ProbeMachine& probe (MachinePair& pair, int k) { return static_cast<ProbeMachine&> (*pair.machines[k]); }

// Hands a pair to a prepared voice the way the swap thread does, installs it and
// frees the replaced pair when it was silent.
inline void swapIn (Voice& voice, std::unique_ptr<MachinePair> pair, double machineRate, int machineBlock)
{
    for (auto& m : pair->machines)
        m->prepare (machineRate, machineBlock);
    voice.requestMachine (std::move (pair));
    voice.beginBlock();
    voice.collectRetired();
}

struct Stereo
{
    std::vector<float> left, right;
    explicit Stereo (int n = 0) : left ((size_t) n, 0.0f), right ((size_t) n, 0.0f) {}
};

// Renders n samples of a voice in blocks of `block`.
inline Stereo renderVoice (Voice& voice, int n, int block = 256)
{
    Stereo out (n);
    for (int pos = 0; pos < n; pos += block)
    {
        const int len = std::min (block, n - pos);
        voice.render (out.left.data() + pos, out.right.data() + pos, nullptr, nullptr, len);
    }
    return out;
}
} // namespace tarvo::test
