#pragma once

// Test-only machines for the voice and kit tests: a probe that logs what it is
// given and sounds a tone or an impulse, and a neighbour effect that passes
// the preceding track through.
#include "machines/Machine.h"

#include <algorithm>
#include <cmath>
#include <memory>

namespace tarvo::test
{
// What the instances of one pair saw; shared by both.
struct ProbeLog
{
    int triggers = 0;
    int resets = 0;
    int lastInstance = -1;
    long rendered[2] {}; // samples each instance was asked to render while it sounded
    float velocity = 0.0f;
    float params[kMaxParams] {};
    double tempo = 0.0; // the last tempo given
};

// A layout of eight plain parameters "p1".."p8" with the first replaced by `first`.
inline ParamLayout probeLayout (ParamSpec first = { "p1", "P1", "P1" })
{
    static const char* const kIds[kMaxParams] = { "p1", "p2", "p3", "p4", "p5", "p6", "p7", "p8" };
    ParamLayout layout;
    layout.count = kMaxParams;
    for (int i = 0; i < kMaxParams; ++i)
        layout.specs[i] = ParamSpec { kIds[i], kIds[i], kIds[i] };
    layout.specs[0] = first;
    return layout;
}

class ProbeMachine : public Machine
{
public:
    enum class Sound { Tone, Impulse };

    struct Settings
    {
        Sound sound = Sound::Tone;
        float frequency = 1000.0f; // Hz, for the tone
        float amplitude = 0.5f;
        double seconds = 0.25;      // how long a hit sounds
        bool endless = false;       // sounds until reset
        ParamLayout layout = probeLayout();
    };

    ProbeMachine (ProbeLog& sharedLog, int instanceId, Settings s) : log (sharedLog), id (instanceId), settings (s) {}

    void prepare (double rate, int) override { sampleRate = rate; }
    void reset() override
    {
        remaining = 0;
        ++log.resets;
    }
    void trigger (float v) override
    {
        ++log.triggers;
        log.lastInstance = id;
        log.velocity = v;
        std::copy (std::begin (values), std::end (values), std::begin (log.params));
        remaining = static_cast<long> (settings.seconds * sampleRate);
        phase = 0.0;
        fresh = true;
    }
    void process (float* out, int n) override
    {
        if (remaining > 0 && id >= 0 && id < 2)
            log.rendered[id] += n;
        for (int i = 0; i < n && remaining > 0; ++i)
        {
            out[i] += settings.sound == Sound::Tone ? settings.amplitude * static_cast<float> (std::sin (6.283185307179586 * phase))
                                                    : (fresh ? settings.amplitude : 0.0f);
            fresh = false;
            phase += settings.frequency / sampleRate;
            phase -= std::floor (phase);
            if (! settings.endless)
                --remaining;
        }
    }
    bool isActive() const override { return remaining > 0; }
    ParamLayout params() const override { return settings.layout; }
    void setParam (int index, float value) override
    {
        if (index >= 0 && index < kMaxParams)
            values[index] = value;
    }
    bool isEndless() const override { return settings.endless && remaining > 0; }
    void setTempo (double bpm) override { log.tempo = bpm; }

    float value (int index) const { return values[index]; }

private:
    ProbeLog& log;
    int id;
    Settings settings;
    double sampleRate = 48000.0;
    long remaining = 0;
    double phase = 0.0;
    bool fresh = false;
    float values[kMaxParams] {};
};

// A neighbour effect: adds its input times parameter 0 to its output and stays
// active while the input sounds.
class PassThroughNeighbour : public Machine
{
public:
    explicit PassThroughNeighbour (ProbeLog& sharedLog, bool followNotes = false) : log (sharedLog), follows (followNotes) {}

    void prepare (double rate, int) override { holdSamples = static_cast<int> (0.05 * rate); }
    void reset() override { activity = 0; }
    void trigger (float v) override
    {
        ++log.triggers;
        log.velocity = v;
    }
    void process (float* out, int n) override
    {
        for (int i = 0; i < n && input != nullptr && i < inputLength; ++i)
        {
            out[i] += gain * input[i];
            activity = std::max (activity - 1, 0);
        }
        input = nullptr;
    }
    bool isActive() const override { return activity > 0; }
    ParamLayout params() const override { return probeLayout(); }
    void setParam (int index, float value) override
    {
        if (index == 0)
            gain = value;
    }
    bool isNeighbour() const override { return true; }
    bool followsNotes() const override { return follows; }
    void setInput (const float* in, int n) override
    {
        input = in;
        inputLength = n;
        for (int i = 0; i < n; ++i)
            if (std::abs (in[i]) > 1.0e-6f)
                activity = holdSamples;
    }

private:
    ProbeLog& log;
    bool follows;
    float gain = 1.0f;
    const float* input = nullptr;
    int inputLength = 0;
    int activity = 0;
    int holdSamples = 1;
};
} // namespace tarvo::test
