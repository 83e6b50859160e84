#pragma once

#include "machines/CatalogueMachine.h"
#include "machines/analog/AnalogShapes.h"

#include <cstdint>

namespace tarvo
{
// Kick: a sine falling from a bent start pitch, morphing towards a triangle, with a hold and a 4 kHz click.
class AnKick final : public CatalogueMachine
{
public:
    AnKick();

    void prepare (double sampleRate, int maxBlock) override;
    void reset() override;
    void trigger (float velocity) override;
    void process (float* out, int n) override;

private:
    void silence();

    float velocity = 0.0f;
    float morph = 0.0f;
    float amplitudeCoefficient = 0.0f;
    float clickCoefficient = 0.0f;
    float amplitudeEnvelope = 0.0f;
    float clickAmplitude = 0.0f;
    analog::SweptPhase body;
    float clickPhase = 0.0f;
    float clickIncrement = 0.0f;
    std::int32_t holdLeft = 0;
};
} // namespace tarvo
