#pragma once

#include "machines/CatalogueMachine.h"
#include "machines/dsp/Noise.h"
#include "machines/dsp/Svf.h"
#include "machines/overdrive/Drive.h"

#include <cstdint>

namespace tarvo
{
// Overdriven snare: two sines a chosen ratio apart and a band of noise, mixed, then driven.
class DxSnare final : public CatalogueMachine
{
public:
    DxSnare();

    void prepare (double sampleRate, int maxBlock) override;
    void reset() override;
    void trigger (float velocity) override;
    void process (float* out, int n) override;

private:
    float bodyEnvelope = 0.0f;
    float noiseEnvelope = 0.0f;
    float bodyCoefficient = 0.0f;
    float noiseCoefficient = 0.0f;
    float phase1 = 0.0f;
    float phase2 = 0.0f;
    float increment1 = 0.0f;
    float increment2 = 0.0f;
    float velocity = 0.0f;
    float noiseGain = 0.0f;
    float balance = 0.0f;
    overdrive::Drive drive;
    std::uint32_t noise = dsp::kNoiseSeed;
    dsp::Svf filter;
    std::uint32_t triggerCount = 0;
};
} // namespace tarvo
