#pragma once

#include "machines/Machine.h"
#include "machines/ParamLayoutHost.h"
#include "machines/SampleData.h"

#include <array>
#include <atomic>
#include <memory>
#include <vector>

// The take recorder's four slots: started and recorded on the audio thread without locks or
// allocation, sized and emptied on the message thread. The slot state is the hand-over.
namespace tarvo
{
// One take slot.
struct TakeSlot
{
    enum State : int
    {
        Idle = 0,
        Recording = 1,
        Finished = 2
    };

    std::atomic<int> state { Idle };
    std::vector<float> buffer;  // ceil(24.5 s x rate) once prepared
    int track = -1;             // the recorder's track
    int source = -1;            // -1 the main output, 0..15 a track's own output
    int destination = 0;        // the track that receives the take
    int divisor = 1;            // one sample kept in every divisor samples
    int phase = 0;              // 0 .. divisor - 1
    float mainL = 0.5f;
    float mainR = 0.5f;
    float inL = 0.0f;
    float inR = 0.0f;
    int remaining = 0;          // input samples still to record
    int skip = 0;               // input samples to pass over first (the kit's latency)
    int written = 0;            // samples stored in the buffer
    int start = 0;              // offset in the block where the take starts
    double rate = 48000.0;      // the take's sample rate
};

// What the end of a block records from: the main output as it leaves the processor (the
// left channel twice for a mono output), each track's capture pair (null where not
// captured) and this block's input copy.
struct TakeSources
{
    const float* mainL = nullptr;
    const float* mainR = nullptr;
    std::array<const float*, 16> trackL {};
    std::array<const float*, 16> trackR {};
    const float* inputL = nullptr;
    const float* inputR = nullptr;
};

// A started take: the track whose capture pair must start (cleared, its bit set in the
// capture mask) because the take records it, or -1.
struct TakeStart
{
    bool started = false;
    int captureTrack = -1;
};

// A take that reached its length, copied out of its slot.
struct FinishedTake
{
    int destination = 0;
    std::shared_ptr<SampleData> sample; // named "TAKE-" and the two-digit track number
};

class TakeSlots
{
public:
    static constexpr int kSlots = 4;
    static constexpr double kBufferSeconds = 24.5;

    // prepareToPlay, while no block runs: the rate and the kit's latency; buffers already
    // sized are resized to the new rate and every slot becomes idle.
    void prepare (double sampleRate, int latencySamples);

    // Message thread: sizes the four buffers once (the first time a track uses the recorder).
    void prepareBuffers();

    // Message thread, every tick: prepares the buffers once any track requests the recorder.
    void prepareBuffersIfRequested (int recorderMachine, const RequestedMachines& requested);

    bool prepared() const { return ready.load (std::memory_order_acquire); }

    // Audio thread: starts (or restarts) a take for the recorder on track, from sample offset
    // of this block. captureMask: the tracks whose capture pair is rendered this block.
    TakeStart start (int track, const TakeRequest& request, int offset, int captureMask);

    // Audio thread, at the end of each block of n samples: records every slot that is recording.
    void recordBlock (const TakeSources& sources, int n);

    // Audio thread: the source tracks of the recording slots, as a capture mask.
    int recordingCaptureMask() const;

    // Message thread: the finished takes in slot order, each slot made idle.
    std::vector<FinishedTake> collectFinished();

    const TakeSlot& slot (int i) const { return slots[static_cast<size_t> (i)]; }

private:
    int bufferSize() const;
    void sizeBuffers();
    TakeSlot* slotFor (int track);
    static void record (TakeSlot& p, const TakeSources& sources, int n);

    std::array<TakeSlot, kSlots> slots;
    std::atomic<bool> ready { false };
    double sampleRate = 48000.0;
    int latency = 0;
};
} // namespace tarvo
