#pragma once

#include "machines/CatalogueMachine.h"
#include "machines/dsp/NoiseClick.h"
#include "machines/dsp/Svf.h"

#include <cstdint>

namespace tarvo
{
// Rimshot: a high-passed noise snap ringing a band-pass, the snap also heard directly.
class PmRim final : public CatalogueMachine
{
public:
    PmRim();

    void prepare (double sampleRate, int maxBlock) override;
    void reset() override;
    void trigger (float velocity) override;
    void process (float* out, int n) override;

private:
    float envelope = 0.0f;
    float decayCoefficient = 0.0f;
    float velocity = 0.0f;
    float inverseQ = 1.0f;
    float snap = 0.0f;
    dsp::NoiseClick click;
    dsp::Svf filter;
    std::uint32_t triggerCount = 0;
};
} // namespace tarvo
