/*
 * Declares the bell voice; its phases, envelope and filter evolve from block to block, while the
 * other note values are fixed by trigger().
 */
#pragma once

#include "machines/CatalogueMachine.h"
#include "machines/dsp/Svf.h"

namespace tarvo
{
// Bell: two detuned band-limited squares through a resonant band-pass.
class PmBell final : public CatalogueMachine
{
public:
    PmBell();

    void prepare (double sampleRate, int maxBlock) override;
    void reset() override;
    void trigger (float velocity) override;
    void process (float* out, int n) override;

private:
    float envelope = 0.0f;
    float decayCoefficient = 0.0f;
    float velocity = 0.0f;
    float increment1 = 0.0f;
    float increment2 = 0.0f;
    float q = 1.0f;
    // Scales the band-pass output, so that a higher resonance gets a smaller factor.
    float inverseQ = 1.0f;
    float snap = 0.0f;
    float phase1 = 0.0f;
    float phase2 = 0.0f;
    dsp::Svf tone;
};
} // namespace tarvo
