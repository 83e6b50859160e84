/*
 * Declares a snare voice that keeps its oscillators, envelopes and noise between process calls, so
 * a note can run across blocks.
 */
#pragma once

#include "machines/CatalogueMachine.h"
#include "machines/dsp/Noise.h"
#include "machines/dsp/Svf.h"

#include <cstdint>

namespace tarvo
{
// Snare: two triangles with a downward snap of pitch, and a band of noise.
class AnSnare final : public CatalogueMachine
{
public:
    AnSnare();

    void prepare (double sampleRate, int maxBlock) override;
    void reset() override;
    void trigger (float velocity) override;
    void process (float* out, int n) override;

private:
    void silence();

    float velocity = 0.0f;
    // 0 is body alone, 1 is noise alone.
    float balance = 0.0f;
    float f1 = 0.0f;
    // f1 times the detune parameter, which is a ratio.
    float f2 = 0.0f;
    // Extra frequency as a share of the pitch, scaled by sweepEnvelope.
    float sweepDepth = 0.0f;
    float sweepCoefficient = 0.0f;
    float bodyCoefficient = 0.0f;
    float noiseCoefficient = 0.0f;
    float sweepEnvelope = 0.0f;
    float bodyEnvelope = 0.0f;
    float noiseEnvelope = 0.0f;
    float phase1 = 0.0f;
    float phase2 = 0.0f;
    dsp::Svf noiseFilter;
    std::uint32_t noise = dsp::kNoiseSeed;
    std::uint32_t triggerCount = 0;
};
} // namespace tarvo
