#pragma once

#include "engine/Kit.h"
#include "engine/TakeFiles.h"
#include "engine/TakeSlots.h"
#include "machines/ParamLayoutHost.h"

#include <juce_core/juce_core.h>

#include <array>
#include <vector>

namespace tarvo
{
// The take recorder as the block drives it: the recorder machines' requests,
// the per-track capture pairs a take records from, the four take slots, and
// the hand-over of finished takes to their tracks.
//
// Threads: prepare while no block runs; beginBlock, poll, captures and record
// on the audio thread (no allocation); the rest on the message thread.
class TakeRecorder
{
public:
    static constexpr int kTracks = 16;

    TakeRecorder();

    // While no block runs: buffers of n frames, the rate and the kit's latency.
    void prepare (double sampleRate, int n, int latencySamples);

    // Audio thread: the tracks whose recorder machine may ask for a take this
    // block, as a mask; clears the capture pairs that record this block.
    std::uint32_t beginBlock (const Kit& kit, int n) noexcept;
    // Audio thread: takes the recorder machines' requests after a trigger at offset.
    void poll (Kit& kit, std::uint32_t recorderMask, int offset, bool mayStart) noexcept;
    // Audio thread: the capture pairs from sample `at` (empty where a track is not captured); null when none is.
    const Kit::Destination* captures (int at) noexcept;
    // Audio thread, at the end of the block: records every slot from the main pair and the input copy.
    void record (const float* mainL, const float* mainR, const float* inputL, const float* inputR, int n) noexcept;

    // Message thread, every tick: prepares the slots once a track asks for the recorder.
    void prepareIfRequested (const RequestedMachines& requested);
    // Message thread: the finished takes, written into the folder (when takes are saved).
    std::vector<DeliveredTake> deliver (const juce::File& folder);

    // The instance's take folder under the preset folder.
    juce::File folder (const juce::File& presetFolder) const;
    juce::Array<juce::File> takesOfTrack (const juce::File& presetFolder, int track) const;

    const juce::String& instanceId() const noexcept { return id; }
    int recorderMachine() const noexcept { return recorder; }
    const TakeSlots& slots() const noexcept { return takes; }
    int captureMask() const noexcept { return mask; }
    int captureCapacity (int track) const noexcept { return (int) captureR[(size_t) track].size(); }
    // Test and tool settings: a folder that replaces the instance's, and whether takes are written.
    void setFolderOverride (const juce::File& f) { folderOverride = f; }
    void setSaveTakes (bool on) { saveTakes = on; }

private:
    void startTake (int track, const TakeRequest& request, int offset) noexcept;

    TakeSlots takes;
    int recorder = -1;
    std::array<std::vector<float>, kTracks> captureL, captureR;
    std::array<Kit::Destination, kTracks> captureView {};
    int mask = 0;
    juce::String id;
    juce::File folderOverride;
    bool saveTakes = true;
    std::array<int, kTracks> counters {};
};
} // namespace tarvo
