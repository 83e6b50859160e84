#pragma once

// A processor prepared for tests (worker off unless asked, so machine swaps run
// on explicit ticks) on a clock of its own, with helpers to tick, set parameters,
// render blocks and play patterns.
#include "project/PluginProcessor.h"

#include <juce_audio_processors/juce_audio_processors.h>

#include <algorithm>
#include <cmath>
#include <memory>
#include <stdexcept>

namespace tarvo::test
{
struct ProcessorRig
{
    static constexpr double kRate = 48000.0;
    static constexpr int kBlock = 512;

    std::unique_ptr<TarvoAudioProcessor> owned = std::make_unique<TarvoAudioProcessor>();
    TarvoAudioProcessor& p = *owned;
    juce::uint32 now = 1000; // the processor's clock, in milliseconds

    explicit ProcessorRig (bool worker = false, int block = kBlock)
    {
        p.getClock().setSource ([this] { return now; });
        p.getWorker().setAutoService (worker);
        p.prepareToPlay (kRate, block);
    }
    ProcessorRig (const ProcessorRig&) = delete;
    ProcessorRig& operator= (const ProcessorRig&) = delete;

    // One tick, 25 ms after the last.
    void tick()
    {
        now += TarvoAudioProcessor::kTickMs;
        p.tick();
    }

    juce::RangedAudioParameter& param (const juce::String& id)
    {
        auto* param = p.getParameterTree().getParameter (id);
        if (param == nullptr)
            throw std::runtime_error (("no parameter " + id).toStdString());
        return *param;
    }

    // Sets a parameter from a value in its own units, as a host does.
    void set (const juce::String& id, float value)
    {
        auto& par = param (id);
        par.setValueNotifyingHost (par.convertTo0to1 (value));
    }

    float get (const juce::String& id) { return p.getParameterTree().getRawParameterValue (id)->load(); }

    // One block of n samples through processBlock, with the given MIDI.
    juce::AudioBuffer<float> block (int n = kBlock, const juce::MidiBuffer& midi = {})
    {
        juce::AudioBuffer<float> buffer (std::max (p.getTotalNumInputChannels(), p.getTotalNumOutputChannels()), n);
        buffer.clear();
        juce::MidiBuffer events (midi);
        p.processBlock (buffer, events);
        return buffer;
    }

    // Publishes pattern 0 and runs the transport.
    void play (const seq::Pattern& pattern)
    {
        p.getPatterns().pattern (0) = pattern;
        p.getPatterns().push();
        set (ParamIds::seqOn, 1.0f);
        p.getSequencer().runRequest.store (true);
    }
};

inline float peakOf (const float* data, int from, int to)
{
    float peak = 0.0f;
    for (int i = from; i < to; ++i)
        peak = std::max (peak, std::abs (data[i]));
    return peak;
}

// The first sample above `floor` in magnitude, or -1.
inline int firstSound (const float* data, int n, float floor = 0.0f)
{
    for (int i = 0; i < n; ++i)
        if (std::abs (data[i]) > floor)
            return i;
    return -1;
}
} // namespace tarvo::test
