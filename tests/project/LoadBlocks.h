#pragma once

// Audio blocks played while a load runs: at each moment the load writes a
// parameter (the run state among them) or places a pattern, one block plays,
// on the loading thread, or, for a load on a thread of its own, on the thread
// that plays, as a host's audio thread would run one just then.
#include "project/PresetLoading.h"
#include "support/AllocationCounter.h"
#include "tests/project/SongRenderRig.h"

#include <atomic>
#include <condition_variable>
#include <functional>
#include <mutex>
#include <thread>

namespace tarvo::test
{
// Plays blocks on the instrument's own transport or along a host's, counting
// the blocks that found it stopped, those whose play position did not move
// on (back to the first step), and their heap use, locks and waits.
struct PlayingBlocks
{
    PlayingBlocks (ProcessorRig& r, HostTransport* h, int n)
        : rig (r), host (h), buffer (std::max (r.p.getTotalNumInputChannels(), r.p.getTotalNumOutputChannels()), n)
    {
    }

    void block()
    {
        if (host != nullptr)
            host->samples = played;
        buffer.clear();
        armAllocationCounter();
        rig.p.processBlock (buffer, midi);
        const auto c = disarmAllocationCounter();
        heap.allocations += c.allocations;
        heap.frees += c.frees;
        heap.locks += c.locks;
        played += buffer.getNumSamples();
        const auto& seq = rig.p.getSequencer();
        const double at = seq.position.load();
        stopped += seq.sounding.load() ? 0 : 1;
        wentBack += at > last ? 0 : 1;
        last = at;
        ++blocks;
    }

    ProcessorRig& rig;
    HostTransport* host;
    juce::AudioBuffer<float> buffer;
    juce::MidiBuffer midi;
    juce::int64 played = 0;
    double last = -1.0;
    int blocks = 0, stopped = 0, wentBack = 0;
    AllocationCounts heap;
};

class BlocksInsideLoads final : private juce::AudioProcessorListener
{
public:
    BlocksInsideLoads (TarvoAudioProcessor& processor, std::function<void()> playBlock)
        : p (processor), block (std::move (playBlock))
    {
        p.addListener (this);
        p.getState().patternPlaced = [this] (int) { moment(); };
    }

    ~BlocksInsideLoads() override
    {
        p.getState().patternPlaced = nullptr;
        p.removeListener (this);
    }

    // Runs `load` on this thread, or on a thread of its own while this thread
    // plays the blocks it asks for.
    void during (bool ownThread, const std::function<void()>& load)
    {
        if (! ownThread)
        {
            where.store (Where::here);
            load();
            where.store (Where::nowhere);
            return;
        }
        where.store (Where::handed);
        std::thread loader ([&] {
            load();
            const std::lock_guard<std::mutex> lock (m);
            finished = true;
            changed.notify_all();
        });
        std::unique_lock<std::mutex> lock (m);
        while (! finished)
        {
            changed.wait (lock, [this] { return asked || finished; });
            if (asked)
            {
                block();
                ++played;
                asked = false;
                changed.notify_all();
            }
        }
        lock.unlock();
        loader.join();
        where.store (Where::nowhere);
        finished = false;
    }

    // The blocks played inside loads so far.
    int blocks() const { return played; }

private:
    enum class Where { nowhere, here, handed };

    void moment()
    {
        if (where.load() == Where::here)
        {
            block();
            ++played;
        }
        else if (where.load() == Where::handed)
        {
            std::unique_lock<std::mutex> lock (m);
            asked = true;
            changed.notify_all();
            changed.wait (lock, [this] { return ! asked; });
        }
    }

    void audioProcessorParameterChanged (juce::AudioProcessor*, int, float) override { moment(); }
    void audioProcessorChanged (juce::AudioProcessor*, const ChangeDetails&) override {}

    TarvoAudioProcessor& p;
    std::function<void()> block;
    std::atomic<Where> where { Where::nowhere };
    std::mutex m;
    std::condition_variable changed;
    bool asked = false, finished = false;
    int played = 0;
};

// The roads by which a stored state reaches a playing instrument: a host's load
// (also its A/B compare and its presets) on the calling thread or on its own,
// and a preset loaded from the bar.
struct LoadRoad
{
    const char* name;
    bool ownThread;
    std::function<void (TarvoAudioProcessor&, const juce::MemoryBlock& state, const juce::File& preset)> load;
};

inline void hostLoad (TarvoAudioProcessor& p, const juce::MemoryBlock& state, const juce::File&)
{
    p.setStateInformation (state.getData(), (int) state.getSize());
}

inline void barLoad (TarvoAudioProcessor& p, const juce::MemoryBlock&, const juce::File& preset)
{
    EXPECT_TRUE (p.getPresetLoading().load (preset, PresetPart::whole)) << preset.getFullPathName();
}

inline const LoadRoad kLoadRoads[] = {
    { "host load", false, hostLoad },
    { "host load on its thread", true, hostLoad },
    { "preset from the bar", false, barLoad },
};

// The state as a preset file, saved by an instance that loaded it while stopped.
inline juce::File presetOf (const juce::MemoryBlock& state, const juce::String& name)
{
    ProcessorRig maker;
    maker.p.setStateInformation (state.getData(), (int) state.getSize());
    return juce::File (maker.p.getPresetSaving().saveNamed (name));
}
} // namespace tarvo::test
