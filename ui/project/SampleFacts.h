#pragma once

#include "machines/SampleData.h"

#include <juce_core/juce_core.h>

class TarvoAudioProcessor;

namespace tarvo::ui::project
{
// What LOAD..., CLEAR, REVEAL, a chooser or a drop acts on: a track or a bank slot.
struct SampleTarget
{
    bool bank = false;
    int index = 0; // track 0..15 or slot 0..47
};

// What the SAMPLES page shows of a track, read from the processor for one drawing.
struct TrackSampleFacts
{
    int track = 0;
    juce::String machineCode;
    bool service = false;     // a processing machine or the take recorder
    bool playsSample = false; // a sample-playing machine
    juce::File file;
    SampleRef sample;         // the track's own decoded sample
    juce::String label;       // the track's sample label
    juce::String source, destination; // value texts of machine parameters 5 and 6, "?" when missing
    juce::Array<juce::File> takes;    // oldest first
};

// What the SAMPLES page shows of a bank slot.
struct BankSlotFacts
{
    int slot = 0;
    juce::File file;
    SampleRef sample;
};

TrackSampleFacts readTrackFacts (TarvoAudioProcessor& processor, int track);
BankSlotFacts readBankFacts (TarvoAudioProcessor& processor, int slot);
// The tracks (0..15, in order) that play the bank slot.
juce::Array<int> tracksPlayingSlot (TarvoAudioProcessor& processor, int slot);
} // namespace tarvo::ui::project
