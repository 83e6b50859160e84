#pragma once

#include <juce_core/juce_core.h>

#include <memory>
#include <vector>

// One decoded mono sample: built once, complete, then only read. Holders share it by
// reference counting; it is freed when the last holder lets go.
namespace tarvo
{
struct SampleData
{
    std::vector<float> frames;         // mono frames
    double sampleRate = 48000.0;       // Hz
    juce::String name;                 // file name without extension
    int rootNote = -1;                 // MIDI note named in the name, -1 when none
    juce::int64 fileSize = -1;         // bytes of the file read; -1 when from no file
    juce::int64 modificationTime = 0;  // ms since 1970 of the file read; 0 when from no file
};

using SampleRef = std::shared_ptr<const SampleData>;

// A sample made from frames in memory; a rate of 0 or less (or not a number) becomes 48000.
std::shared_ptr<SampleData> makeSample (std::vector<float> frames, double sampleRate, juce::String name = {},
                                        int rootNote = -1);
} // namespace tarvo
