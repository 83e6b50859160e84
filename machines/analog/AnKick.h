#pragma once

#include "machines/CatalogueMachine.h"
#include "machines/analog/AnalogShapes.h"

#include <cstdint>

namespace tarvo
{
// Kick: a sine falling from a bent start pitch, morphing towards a triangle, with a hold and a 4 kHz click.
class AnKick final : public CatalogueMachine
{
public:
    AnKick();

    void prepare (double sampleRate, int maxBlock) override;
    void reset() override;
    void trigger (float velocity) override;
    void process (float* out, int n) override;
    BatchRender batchRender() const override { return &renderBatch; }

private:
    static constexpr int kChunk = 64;

    struct Lanes;
    static void renderBatch (Machine* const* machines, float* const* outs, int count, int n);

    // One chunk's per-sample values, filled by stepChunk.
    struct Chunk
    {
        float phases[kChunk];
        float levels[kChunk];
        float clickPhases[kChunk]; // then their sines
        float clickLevels[kChunk];
    };

    void silence();
    // Steps the phases and envelopes over up to `length` samples into chunk;
    // returns the samples that sound (fewer when the note ends inside, which sets ended).
    int stepChunk (int length);

    float velocity = 0.0f;
    float morph = 0.0f;
    float amplitudeCoefficient = 0.0f;
    float clickCoefficient = 0.0f;
    float amplitudeEnvelope = 0.0f;
    float clickAmplitude = 0.0f;
    analog::SweptPhase body;
    float clickPhase = 0.0f;
    float clickIncrement = 0.0f;
    std::int32_t holdLeft = 0;
    Chunk chunk {};
    bool ended = false;
};
} // namespace tarvo
