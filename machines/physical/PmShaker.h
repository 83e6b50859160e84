/*
 * Declares a noise voice whose trigger() fills the coefficients and whose process() carries the
 * envelopes, noise state and filters on from block to block.
 */
#pragma once

#include "machines/CatalogueMachine.h"
#include "machines/dsp/Noise.h"
#include "machines/dsp/Svf.h"

#include <cstdint>

namespace tarvo
{
// Shaker: noise through two band-passes an octave apart, with attack and decay.
class PmShaker final : public CatalogueMachine
{
public:
    PmShaker();

    void prepare (double sampleRate, int maxBlock) override;
    void reset() override;
    void trigger (float velocity) override;
    void process (float* out, int n) override;

private:
    float attackState = 1.0f;
    float decayEnvelope = 0.0f;
    float attackCoefficient = 0.0f;
    float decayCoefficient = 0.0f;
    float gain = 0.0f;
    // 1/Q for both filters, refreshed with them in trigger().
    float inverseQ = 1.0f;
    float body = 0.0f;
    std::uint32_t noise = dsp::kNoiseSeed;
    dsp::Svf upper;
    dsp::Svf lower;
    // Zeroed in prepare() but not in reset(), which also runs when a note ends.
    std::uint32_t triggerCount = 0;
};
} // namespace tarvo
