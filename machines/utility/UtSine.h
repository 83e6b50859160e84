#pragma once

#include "machines/CatalogueMachine.h"
#include "machines/analog/AnalogShapes.h"

#include <cstdint>

namespace tarvo
{
// A sine falling from a bent start pitch, held, then decaying.
class UtSine final : public CatalogueMachine
{
public:
    UtSine();

    void prepare (double sampleRate, int maxBlock) override;
    void reset() override;
    void trigger (float velocity) override;
    void process (float* out, int n) override;

private:
    void silence();

    analog::SweptPhase sweep;
    float amplitudeEnvelope = 0.0f;
    float amplitudeCoefficient = 0.0f;
    float velocity = 0.0f;
    std::int32_t holdLeft = 0;
};
} // namespace tarvo
