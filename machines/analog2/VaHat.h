/*
 * Declares a hat voice that holds what a note carries from one block to the next: trigger sets the
 * increments, factors and gains, and rendering advances the phases, envelope, filters and noise
 * state.
 */
#pragma once

#include "machines/CatalogueMachine.h"
#include "machines/analog2/VaCommon.h"
#include "machines/dsp/Svf.h"

#include <cstdint>

namespace tarvo
{
// Analog hat: six band-limited squares and noise through two band-passes and a high-pass.
class VaHat final : public CatalogueMachine
{
public:
    static constexpr int kOscillators = 6;

    VaHat();

    void prepare (double sampleRate, int maxBlock) override;
    void reset() override;
    void trigger (float velocity) override;
    void process (float* out, int n) override;
    // Hands out the same function that process calls, so changing it affects lone and batched hats
    // alike.
    BatchRender batchRender() const override { return &renderBatch; }

private:
    struct Lanes;
    static void renderBatch (Machine* const* machines, float* const* outs, int count, int n);
    void silence();

    float phases[kOscillators] {};
    float increments[kOscillators] {};
    float envelope = 0.0f;
    float envelopeFactor = 0.0f;
    float noiseAmount = 0.0f;
    float velocity = 0.0f;
    float gainCompensation = 1.0f;
    dsp::Svf bandpass1;
    dsp::Svf bandpass2;
    dsp::Svf highpass;
    std::uint32_t rng = va::kHatSeed;
};
} // namespace tarvo
