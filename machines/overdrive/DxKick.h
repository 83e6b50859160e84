#pragma once

#include "machines/CatalogueMachine.h"
#include "machines/dsp/NoiseClick.h"
#include "machines/overdrive/SweptTone.h"

#include <cstdint>

namespace tarvo
{
// Overdriven kick: a swept sine through the drive, with a noise click.
class DxKick final : public CatalogueMachine
{
public:
    DxKick();

    void prepare (double sampleRate, int maxBlock) override;
    void reset() override;
    void trigger (float velocity) override;
    void process (float* out, int n) override;

private:
    overdrive::SweptTone tone;
    float velocity = 0.0f;
    float clickLevel = 0.0f;
    dsp::NoiseClick click;
    std::uint32_t triggerCount = 0;
};
} // namespace tarvo
