#pragma once

#include "machines/CatalogueMachine.h"
#include "machines/analog/AnalogShapes.h"

#include <cstdint>

namespace tarvo
{
// A sine falling from a bent start pitch, held, then decaying.
class UtSine final : public CatalogueMachine
{
public:
    UtSine();

    void prepare (double sampleRate, int maxBlock) override;
    void reset() override;
    void trigger (float velocity) override;
    void process (float* out, int n) override;

private:
    static constexpr int kChunk = 64;

    // One chunk's per-sample values, filled by stepChunk.
    struct Chunk
    {
        float phases[kChunk];
        float levels[kChunk];
    };

    void silence();
    // Steps the phase and envelope over up to `length` samples into chunk;
    // returns the samples that sound (ends set when the note ends inside).
    int stepChunk (int length, bool& ends);

    analog::SweptPhase sweep;
    float amplitudeEnvelope = 0.0f;
    float amplitudeCoefficient = 0.0f;
    float velocity = 0.0f;
    std::int32_t holdLeft = 0;
    Chunk chunk {};
};
} // namespace tarvo
