#pragma once

#include "engine/Kit.h"
#include "engine/Sequencer.h"
#include "machines/ParamLayoutHost.h"

#include <juce_audio_processors/juce_audio_processors.h>

#include <array>
#include <atomic>
#include <functional>

namespace tarvo
{
// The machine choice of every track: the listener on the 32 machine-choice
// parameters with their mirrors, the requested machine of each track, machine
// selection with or without defaults, and the swap pass that builds new pairs.
//
// Threads: parameterChanged runs on whichever thread changes a parameter (the
// audio thread included) and only stores atomics; servicePass runs on the
// worker or the message thread (never both at once); the rest is message thread.
class MachineChoice : public juce::AudioProcessorValueTreeState::Listener
{
public:
    static constexpr int kTracks = ParamIds::kTracks;

    MachineChoice (juce::AudioProcessorValueTreeState& parameters, RequestedMachines& requested, Kit& kit, seq::Sequencer& sequencer);
    ~MachineChoice() override;

    // The machine the track asks for (any thread).
    int requested (int track) const noexcept { return requests[(size_t) track].load(); }
    const RequestedMachines& requestedMachines() const noexcept { return requests; }

    // Message thread.
    void refreshMirrors();
    bool slotIsReserved (int track) const;
    // Chooses a machine for a track; its defaults are loaded once the swap is made.
    void select (int track, int id);
    void setWithoutDefaults (int track, int id);
    void loadDefaults (int track);
    // Rebuilds the track's pair at the next pass even when its machine is unchanged.
    void forceRebuild (int track)
    {
        forceRequest[(size_t) track].store (true);
        askForSwap();
    }
    bool rebuildForced (int track) const noexcept { return forceRequest[(size_t) track].load(); }
    // True while a swap of the track will load the machine's defaults.
    bool defaultsPending (int track) const noexcept { return loadDefaultsOnSwap[(size_t) track].load(); }
    void markDefaultsPending (int track) noexcept { loadDefaultsOnSwap[(size_t) track].store (true); }
    void clearDefaultsPending() noexcept;

    // Worker or message thread: frees retired copies and builds requested pairs.
    void servicePass();
    // Worker, after a pass: whether the next pass has work, a retired pair or
    // pattern to free or a swap still to make (its voice was busy). A pair handed
    // over is taken back for a later request until a block takes it.
    bool workLeft() const;
    // Any thread: a track asks for a machine other than the one it is to play
    // (the pair handed over while no block has taken it, else the current one),
    // and the next pass can build it (its voice takes a pair once the pass has
    // collected what it retired, even while an older pair fades out).
    bool swapsPending() const;

    // Called when a machine is chosen or a rebuild asked for, never on the audio
    // thread (the owner wakes the worker with it).
    std::function<void()> swapAsked;

    // The listener on the machine-choice parameters (any thread).
    void parameterChanged (const juce::String& parameterID, float newValue) override;

private:
    void storeMirror (std::atomic<int>& mirror, int track, int value);
    void recomputeRequest (int track);
    void writeChoice (int track, int id);
    bool hasChoiceParameters (int track) const;
    void swapTrack (int track);
    bool swapAwaited (int track) const;
    void askForSwap() const
    {
        if (swapAsked)
            swapAsked();
    }

    juce::AudioProcessorValueTreeState& parameters;
    RequestedMachines& requests;
    Kit& kit;
    seq::Sequencer& sequencer;
    std::array<std::atomic<int>, kTracks> machineMirror {};
    std::array<std::atomic<int>, kTracks> machineExtMirror {};
    std::array<std::atomic<bool>, kTracks> forceRequest {};
    std::array<std::atomic<bool>, kTracks> loadDefaultsOnSwap {};
    // Built once so the listener never allocates.
    std::array<juce::String, kTracks> machineIds, machineExtIds;
};
} // namespace tarvo
