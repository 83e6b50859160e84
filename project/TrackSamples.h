#pragma once

#include "engine/MachineChoice.h"
#include "engine/MachinePair.h"
#include "machines/SampleData.h"

#include <juce_core/juce_core.h>

#include <array>
#include <mutex>

namespace tarvo
{
// The 16 track samples and the 48-slot sample bank with their files. A new
// sample reaches the audio thread only inside a newly built machine pair.
// Threads: the message thread places samples; giveTo runs where pairs are
// built (worker or message thread). The sample lock guards both arrays.
class TrackSamples
{
public:
    static constexpr int kTracks = 16;
    static constexpr int kBankSlots = 48;

    explicit TrackSamples (MachineChoice& machines);

    // Puts a sample (and its file) on a track; the track's pair is rebuilt.
    void place (int track, const juce::File& file, SampleRef sample);
    // The pair-created hook: hands the track's sample and the bank to a new pair.
    void giveTo (int track, MachinePair& pair);

    juce::File file (int track) const;
    SampleRef sample (int track) const;

private:
    MachineChoice& machines;
    mutable std::mutex lock;
    std::array<SampleRef, kTracks> trackSamples {};
    std::array<juce::File, kTracks> trackFiles {};
    std::array<SampleRef, kBankSlots> bankSamples {};
    std::array<juce::File, kBankSlots> bankFiles {};
};
} // namespace tarvo
