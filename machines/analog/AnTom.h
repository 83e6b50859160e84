/*
 * Declares a tom voice with two ways to render, process for one voice and renderBatch for several.
 * Both start from the state held here and write it back, so blocks of either kind can follow one
 * another.
 */
#pragma once

#include "machines/CatalogueMachine.h"
#include "machines/analog/AnalogShapes.h"
#include "machines/dsp/Noise.h"

#include <cstdint>

namespace tarvo
{
// Tom: a sine with phase feedback sweeping down from a bend, and a short noise tick.
class AnTom final : public CatalogueMachine
{
public:
    AnTom();

    void prepare (double sampleRate, int maxBlock) override;
    void reset() override;
    void trigger (float velocity) override;
    void process (float* out, int n) override;
    BatchRender batchRender() const override { return &renderBatch; }

private:
    struct Lanes;
    static void renderBatch (Machine* const* machines, float* const* outs, int count, int n);
    void silence();

    float velocity = 0.0f;
    // Share of a turn that a previous sample of 1 adds to the phase.
    float feedbackTurns = 0.0f;
    float tone = 0.0f;
    float amplitudeCoefficient = 0.0f;
    float noiseCoefficient = 0.0f;
    float amplitudeEnvelope = 0.0f;
    // Starts at tone and fades apart from amplitudeEnvelope.
    float noiseEnvelope = 0.0f;
    analog::SweptPhase sweep;
    float previous = 0.0f;
    float noiseLowpass = 0.0f;
    std::uint32_t noise = dsp::kNoiseSeed;
    std::uint32_t triggerCount = 0;
};
} // namespace tarvo
