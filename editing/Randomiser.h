#pragma once

#include "editing/PanelState.h"
#include "engine/PatternBank.h"
#include "machines/ParamLayoutHost.h"

#include <juce_audio_processors/juce_audio_processors.h>

#include <cstdint>
#include <functional>

namespace tarvo
{
// The random and clear commands: random or default values for a track's
// machine parameters (its sound) and for its drive, cutoff and resonance (its
// chain), random or default steps, each for one track or for all 16, and
// random parameter locks on chosen steps or their removal.
//
// Every draw comes from the processor's one random source, in a fixed order.
// Each operation takes an undo snapshot before and after its change, so an
// all-tracks one is a single undo step.
// Tracks are 0..15; others change nothing.
//
// Threads: message thread only.
class Randomiser
{
public:
    struct Parts
    {
        PatternBank& bank;
        const PanelState& panel;
        const RequestedMachines& machines;
        juce::AudioProcessorValueTreeState& parameters;
        juce::Random& random;
    };

    explicit Randomiser (Parts parts);

    // Hooks wired by the owner: an undo snapshot of the whole state (skipped
    // when nothing changed), and a rewrite of the stored patterns.
    std::function<void()> snapshot;
    std::function<void()> patternsChanged;

    void randomiseMachine (int track);
    void clearMachine (int track);
    void randomiseChain (int track);
    void clearChain (int track);
    void randomiseSteps (int track);
    void clearSteps (int track);

    void randomiseMachineAll();
    void clearMachineAll();
    void randomiseChainAll();
    void clearChainAll();
    void randomiseStepsAll();
    void clearStepsAll();

    // Random locks on the chosen steps that are on (bit i = step i), or their
    // removal: "RND LK FX 2 STEPS", "CLR LK SOUND 1 STEP".
    juce::String randomLocks (int track, std::uint64_t steps, bool fx, bool clear);

private:
    struct Range
    {
        int first = 0, count = 0;
    };
    struct Lock
    {
        int target = 0;
        float value = 0.0f;
    };

    bool refusesRandom (int track) const;
    int machine (int track) const;
    // The steps a step operation covers: the whole track or the shown page.
    Range stepRange (const seq::Track& track, bool clearing) const;
    float draw() { return parts.random.nextFloat(); }
    void takeSnapshot();
    void forAllTracks (void (Randomiser::*operation) (int));
    // Runs a change of the track's current pattern between two snapshots and hands it over.
    template <typename Change>
    void editSteps (int track, Change&& change);

    Parts parts;
    bool allTracks = false; // an all-tracks operation runs: no snapshot per track
};
} // namespace tarvo
