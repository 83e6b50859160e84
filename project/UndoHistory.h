#pragma once

#include "editing/MidiLearn.h"
#include "engine/Kit.h"
#include "engine/MidiInput.h"
#include "engine/PatternBank.h"
#include "project/StateDocument.h"
#include "project/TrackSamples.h"

#include <juce_audio_processors/juce_audio_processors.h>

#include <cstdint>
#include <functional>
#include <vector>

namespace tarvo
{
// The whole-state edit hash and the undo snapshots, in their minimal form: the
// hash covers the parameters, the current pattern, the pad notes and keys, the
// knob controllers and the sample files; a snapshot is taken once the hash has
// stayed unchanged for 16 ticks. Message thread.
class UndoHistory
{
public:
    static constexpr int kQuietTicks = 16;
    static constexpr size_t kMaxSnapshots = 64;

    struct Parts
    {
        juce::AudioProcessor& processor;
        PatternBank& bank;
        Kit& kit;
        MidiLearn& midiLearn;
        MidiInput& midi;
        TrackSamples& samples;
        StateDocument& state;
    };

    explicit UndoHistory (Parts parts);

    std::uint64_t editHash() const;
    // Appends a snapshot of the whole state when it changed since the last one.
    void captureSnapshot();
    // Construction: the hashes of the initial state and its first snapshot.
    void start();
    // The tick: a snapshot 16 quiet ticks after the last change.
    void tick();
    // Runs a change of the MIDI set-up: a clean state stays clean and gains no undo step.
    void keepCleanAcross (const std::function<void()>& change);

    bool modified() const noexcept { return isModified; }
    const std::vector<juce::MemoryBlock>& snapshots() const noexcept { return history; }
    int quietTicks() const noexcept { return stableTicks; }
    std::uint64_t lastSnapshotHash() const noexcept { return snapshotHash; }

private:
    Parts parts;
    std::uint64_t snapshotHash = 0;
    std::vector<juce::MemoryBlock> history;
    int cursor = 0;
    std::uint64_t liveEditHash = 0;
    std::uint64_t savedEditHash = 0;
    int stableTicks = -1;
    bool isModified = false;
};
} // namespace tarvo
