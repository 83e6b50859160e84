#pragma once

#include "machines/CatalogueMachine.h"
#include "machines/dsp/NoiseClick.h"
#include "machines/hybrid/HarmonicShaper.h"

#include <cstdint>

namespace tarvo
{

// Hybrid kick: a harmonically shaped sine sweeping down from a bent start,
// a noise burst and a short 4 kHz click.
class HyKick final : public CatalogueMachine
{
public:
    HyKick();

    void prepare (double sampleRate, int maxBlock) override;
    void reset() override;
    void trigger (float velocity) override;
    void process (float* out, int n) override;

private:
    static constexpr int kChunk = 64;

    // One chunk's per-sample values, filled by stepChunk.
    struct Chunk
    {
        float phases[kChunk];      // then their sines
        float levels[kChunk];
        float clickPhases[kChunk]; // then their sines
        float clickLevels[kChunk];
    };

    void silence();
    // Steps the phases and envelopes over up to `length` samples into chunk;
    // returns the samples that sound (ends set when the note ends inside).
    int stepChunk (int length, bool& ends);

    HarmonicShaper shaper;
    dsp::NoiseClick burst;
    float amplitude = 0.0f;
    float amplitudeCoefficient = 0.0f;
    float phase = 0.0f;
    float endFrequency = 0.0f;
    float startFrequency = 0.0f;
    float pitchEnvelope = 0.0f;
    float pitchCoefficient = 0.0f;
    float noiseLevel = 0.0f;
    float clickLevel = 0.0f;
    float clickEnvelope = 0.0f;
    float clickCoefficient = 0.0f;
    float clickPhase = 0.0f;
    float velocity = 0.0f;
    uint32_t triggerCounter = 0;
    Chunk chunk {};
};

} // namespace tarvo
