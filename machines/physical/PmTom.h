#pragma once

#include "machines/CatalogueMachine.h"
#include "machines/dsp/NoiseClick.h"

#include <cstdint>

namespace tarvo
{
// Tom: a sine gliding down from a bent start, held, then decaying, with a stick click.
class PmTom final : public CatalogueMachine
{
public:
    PmTom();

    void prepare (double sampleRate, int maxBlock) override;
    void reset() override;
    void trigger (float velocity) override;
    void process (float* out, int n) override;

private:
    float envelope = 0.0f;
    float decayCoefficient = 0.0f;
    float velocity = 0.0f;
    float phase = 0.0f;
    float endFrequency = 0.0f;
    float startFrequency = 0.0f;
    float bendEnvelope = 0.0f;
    float bendCoefficient = 0.0f;
    float stick = 0.0f;
    std::int32_t holdLeft = 0;
    dsp::NoiseClick click;
    std::uint32_t triggerCount = 0;
};
} // namespace tarvo
