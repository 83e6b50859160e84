#pragma once

#include "machines/Machine.h"
#include "machines/SampleData.h"
#include "machines/dsp/NoiseClick.h"

#include <array>
#include <cstdint>
#include <memory>
#include <vector>

namespace tarvo
{
// The wavetable machine: scans single-cycle frames cut from the track's sample, each frame
// band-limited to the note's pitch, with a pitch bend, a decay, a frame sweep and a click.
class RmWave final : public Machine
{
public:
    static constexpr int kFrameSize = 2048;
    static constexpr int kMaxFrames = 64;
    static constexpr int kLevels = 9;

    // The band-limited frames of one sample: level L keeps harmonics 1 .. 1024 >> L of every
    // frame. Immutable once built; shared by every wavetable machine that plays the sample.
    struct Tables
    {
        int frameCount = 1;
        std::array<std::vector<float>, kLevels> levels; // frameCount x kFrameSize each
    };

    RmWave();

    // Builds the tables of a sample (null: none, giving one sine frame).
    static std::shared_ptr<Tables> buildTables (const SampleData* sample);

    // Gives the machine a sample and its tables, shared through the process-wide cache.
    // Never on the audio thread.
    void setSample (SampleRef sample);

    // The tables in use and their frame count.
    std::shared_ptr<const Tables> tableSet() const { return tables; }
    int frameCount() const { return frames; }

    void prepare (double sampleRate, int maxBlock) override;
    void reset() override;
    void trigger (float velocity) override;
    void process (float* out, int n) override;
    bool isActive() const override { return active; }
    ParamLayout params() const override;
    void setParam (int index, float value) override { parameters.set (index, value); }

private:
    float physical (int index) const;
    int levelFor (float frequency) const;
    float tableValue (int level, float framePosition) const;
    void silence();

    std::shared_ptr<const Tables> tables;
    SampleRef source;
    int frames = 1;
    ParamValues parameters;
    double sampleRate = 48000.0;
    double phase = 0.0;
    bool active = false;
    float amplitude = 0.0f;
    float glide = 0.0f;
    float startFrequency = 110.0f;
    float baseFrequency = 110.0f;
    float glideFactor = 0.0f;
    float decayFactor = 0.0f;
    float velocity = 1.0f;
    float wave = 0.0f;
    float sweep = 0.0f;
    float click = 0.0f;
    std::uint32_t triggerCount = 0;
    dsp::NoiseClick clickNoise;
};
} // namespace tarvo
