#pragma once

#include "engine/MachineChoice.h"
#include "engine/MachinePair.h"
#include "machines/SampleData.h"

#include <juce_audio_processors/juce_audio_processors.h>

#include <array>
#include <functional>
#include <mutex>
#include <utility>

namespace tarvo
{
// The 16 track samples and the 48-slot sample bank with their files: loading, clearing,
// labels, and the hand-over to new machine pairs (a sample reaches the audio thread only
// inside a newly built pair). Files are decoded outside the sample lock, which is held
// only to copy or replace a reference or a file.
//
// Threads: the message thread and the host's state thread (through the state readers);
// giveTo runs where pairs are built (worker or message thread). Never the audio thread.
class TrackSamples
{
public:
    static constexpr int kTracks = 16;
    static constexpr int kBankSlots = 48;

    TrackSamples (MachineChoice& machines, juce::AudioProcessorValueTreeState& parameters);

    // Called after the track files or the bank files changed (the state document rewrites
    // its "samples" or "bank" element); none while the sample lock is held.
    std::function<void()> trackFilesChanged, bankFilesChanged;

    // The sample a track already holds for this very file, unchanged on disk since it was read.
    SampleRef alreadyRead (const juce::File& file) const;

    // Tracks 0..15; other indices do nothing.
    // Reads the file onto the track; a failed read keeps what the track held and gives
    // the reader's error in `readError` when asked.
    bool loadSample (int track, const juce::File& file, bool switchToPlayer, juce::String* readError = nullptr);
    void clearSample (int track);
    // Puts an already decoded sample (and its file, possibly empty) on the track.
    void place (int track, const juce::File& file, SampleRef sample);
    // Leaves the track without a sample but with the file it failed to read.
    void markMissing (int track, const juce::File& file);
    juce::File file (int track) const;
    // Gives the track's sample another file holding the same audio (nothing rebuilt or announced).
    void repointFile (int track, const juce::File& file);
    SampleRef sample (int track) const;
    // The track's file and sample, read together.
    std::pair<juce::File, SampleRef> fileAndSample (int track) const;
    // True when the track holds this file with its sample present.
    bool holdsLoaded (int track, const juce::File& file) const;
    bool readsSample (int track) const;

    // Bank slots 0..47; other indices do nothing.
    // The slot a bank track plays, or -1 for another track.
    int bankSlotOf (int track) const;
    bool loadBankSlot (int slot, const juce::File& file);
    void clearBankSlot (int slot);
    // Puts a read sample (possibly none) and its file in a slot, without message or rebuild.
    void setBankSlot (int slot, const juce::File& file, SampleRef sample);
    // True when the slot already holds this file: empty, or with its sample present.
    bool bankSlotHolds (int slot, const juce::File& file) const;
    juce::File bankFile (int slot) const;
    SampleRef bankSample (int slot) const;
    void rebuildBankTracks();

    std::array<juce::File, kTracks> trackFiles() const;
    std::array<juce::File, kBankSlots> bankFiles() const;

    // Display: the bank slot's sample for a bank track, else the track's own.
    SampleRef shownSample (int track) const;
    juce::String label (int track) const;

    // The pair-created hook: hands the track's sample and the bank to a new pair.
    void giveTo (int track, MachinePair& pair);

    // The outcome of the last operation, for the caller to show.
    const juce::String& message() const noexcept { return status; }

private:
    static bool isTrack (int t) noexcept { return t >= 0 && t < kTracks; }
    static bool isSlot (int s) noexcept { return s >= 0 && s < kBankSlots; }
    void setTrack (int track, const juce::File& file, SampleRef sample);
    void announce (const std::function<void()>& hook) const;

    MachineChoice& machines;
    juce::AudioProcessorValueTreeState& parameters;
    const int playerMachine, bankMachine;
    juce::String status;
    mutable std::mutex lock;
    std::array<SampleRef, kTracks> trackSamples {};
    std::array<juce::File, kTracks> trackFileList {};
    std::array<SampleRef, kBankSlots> bankSamples {};
    std::array<juce::File, kBankSlots> bankFileList {};
};
} // namespace tarvo
