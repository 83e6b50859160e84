#pragma once

#include "machines/CatalogueMachine.h"
#include "machines/analog2/VaCommon.h"
#include "machines/dsp/Svf.h"

#include <cstdint>

namespace tarvo
{
// Analog snare: two bent sine oscillators and high-passed noise.
class VaSnare final : public CatalogueMachine
{
public:
    VaSnare();

    void prepare (double sampleRate, int maxBlock) override;
    void reset() override;
    void trigger (float velocity) override;
    void process (float* out, int n) override;

private:
    static constexpr int kChunk = 64;

    // One chunk's per-sample values, filled by stepChunk.
    struct Chunk
    {
        float phases1[kChunk];
        float phases2[kChunk];
        float toneLevels[kChunk];
        float noises[kChunk];
    };

    void silence();
    // Steps the phases, envelopes and noise over up to `length` samples into
    // chunk; returns the samples that sound (fewer when the note ends inside,
    // which clears active).
    int stepChunk (int length);
    // Steps the envelopes into chunk (the noise's level into noises) and the
    // bend into frequencies; returns the samples that sound.
    int stepEnvelopes (int length, float* frequencies);
    // Turns the noise levels in chunk into the filtered noise.
    void stepNoise (int count);

    double phase1 = 0.0;
    double phase2 = 0.0;
    float base = 180.0f;
    float ratio = 1.83f;
    float toneFactor = 0.0f;
    float noiseFactor = 0.0f;
    float bendFactor = 0.0f;
    float bend = 0.0f;
    float snappy = 0.5f;
    float mix = 0.55f;
    float velocity = 0.0f;
    float toneEnvelope = 0.0f;
    float noiseEnvelope = 0.0f;
    float bendEnvelope = 0.0f;
    dsp::Svf noiseFilter;
    std::uint32_t rng = va::kSnareSeed;
    Chunk chunk {};
};
} // namespace tarvo
