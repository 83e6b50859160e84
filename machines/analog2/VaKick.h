#pragma once

#include "machines/CatalogueMachine.h"
#include "machines/analog2/VaCommon.h"

#include <cstdint>

namespace tarvo
{
// Analog kick: a driven sine with a pitch sweep and a filtered noise click.
class VaKick final : public CatalogueMachine
{
public:
    VaKick();

    void prepare (double sampleRate, int maxBlock) override;
    void reset() override;
    void trigger (float velocity) override;
    void process (float* out, int n) override;

private:
    static constexpr int kChunk = 64;

    // One chunk's per-sample values, filled by stepChunk.
    struct Chunk
    {
        float frequencies[kChunk];
        float phases[kChunk];
        float levels[kChunk];
        float clicks[kChunk];
    };

    void silence();
    // Steps the phase, envelopes and click over up to `length` samples into
    // chunk; returns the samples that sound (fewer when the note ends inside,
    // which clears active).
    int stepChunk (int length);
    // Steps the level and the sweep into chunk; returns the samples that sound.
    int stepEnvelopes (int length);
    // Steps the phase and the click over count samples into chunk.
    void stepPhases (int count);
    void stepClick (int count);
    // Adds the chunk's first count samples, the body's sines given, into out.
    void mix (const float* sines, float* out, int count) const;

    double phase = 0.0;
    float base = 50.0f;
    float sweep = 12.0f;
    float amplitudeFactor = 0.0f;
    float pitchFactor = 0.0f;
    float clickFactor = 0.0f;
    float clickLevel = 0.0f;
    float clickCoefficient = 0.0f;
    float drive = 1.0f;
    float driveNorm = 1.0f; // tanh (drive)
    float velocity = 0.0f;
    float amplitudeEnvelope = 0.0f;
    float pitchEnvelope = 0.0f;
    float clickEnvelope = 0.0f;
    float clickState = 0.0f;
    std::uint32_t rng = va::kKickSeed;
    Chunk chunk {};
};
} // namespace tarvo
