#pragma once

#include "engine/TakeSlots.h"

#include <juce_core/juce_core.h>

#include <functional>

// Take files, on the message thread: their folder, names and format, writing a finished take,
// listing a track's takes and stepping through them.
namespace tarvo
{
// The instance's scratch takes folder: the override when set, else the preset folder's
// "Samples", "Takes", then the instance id.
juce::File takesFolder (const juce::File& presetDirectory, const juce::String& instanceId,
                             const juce::File& override = {});

// "TAKE-05-3.wav" for track index 4 and take counter 2: the counter cycles through 1..8.
juce::String takeFileName (int track, int counter);

// Writes the sample as a mono 24-bit WAV through a hidden ".part" sibling moved over the
// target; true only when the complete file is in place.
bool writeTake (const juce::File& target, const SampleData& sample);

// A track's take files in the folder, oldest first (equal times by name); none outside 0..15.
juce::Array<juce::File> trackTakeFiles (const juce::File& folder, int track);

// Loads a take file onto the track; on failure fills in the message to show.
using TakeLoader = std::function<bool (const juce::File& file, juce::String& failure)>;

// Loads the previous (direction below 0) or next take of a track after its current file
// (the newest when the current file is not a take) and returns the display message.
juce::String loadAdjacentTake (int track, int direction, const juce::File& folder, const juce::File& current,
                           const TakeLoader& load);

// Where a saved preset keeps its own copy of a track's take: "Samples", "Takes", the
// preset's name, "TAKE-" and the two-digit track number; the empty file when the name
// cannot name a folder inside "Takes" ("." or "..").
juce::File presetTakeCopy (const juce::File& presetDirectory, const juce::File& preset, int track);

// A finished take ready for its track: the sample, its file (empty when not written) and
// the status message.
struct DeliveredTake
{
    int destination = 0;
    SampleRef sample;
    juce::File file;
    juce::String message;
};

// Names a finished take and, when saving, writes it under the next name of the destination's
// take counter (which grows also when the write fails).
DeliveredTake deliverTake (FinishedTake take, bool saveTakes, int& counter, const juce::File& folder);
} // namespace tarvo
