#pragma once

#include "machines/CatalogueMachine.h"
#include "machines/dsp/Noise.h"
#include "machines/dsp/Svf.h"

#include <cstdint>

namespace tarvo
{
// Conga: a sine bent upwards that falls back, and a noise slap through a band-pass.
class PmConga final : public CatalogueMachine
{
public:
    PmConga();

    void prepare (double sampleRate, int maxBlock) override;
    void reset() override;
    void trigger (float velocity) override;
    void process (float* out, int n) override;

private:
    float envelope = 0.0f;
    float decayCoefficient = 0.0f;
    float velocity = 0.0f;
    float phase = 0.0f;
    float increment = 0.0f;
    float bendAmount = 0.0f;
    float bendEnvelope = 0.0f;
    float bendCoefficient = 0.0f;
    float slap = 0.0f;
    float bandGain = 0.5f;
    std::int32_t burstLeft = 0;
    std::uint32_t noise = dsp::kNoiseSeed;
    dsp::Svf tone;
    std::uint32_t triggerCount = 0;
};
} // namespace tarvo
