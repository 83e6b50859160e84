#pragma once

#include "machines/Machine.h"
#include "machines/dsp/NoiseClick.h"
#include "machines/overdrive/SweptTone.h"

#include <cstdint>

namespace tarvo
{
// Overdriven kick: a swept sine through the drive, with a noise click.
class DxKick final : public Machine
{
public:
    DxKick();

    static const ParamLayout& layout();

    void prepare (double sampleRate, int maxBlock) override;
    void reset() override;
    void trigger (float velocity) override;
    void process (float* out, int n) override;
    bool isActive() const override { return active; }
    ParamLayout params() const override { return layout(); }
    void setParam (int index, float value) override { parameters.set (index, value); }

private:
    ParamValues parameters;
    double sampleRate = 48000.0;
    bool active = false;
    overdrive::SweptTone tone;
    float velocity = 0.0f;
    float clickLevel = 0.0f;
    dsp::NoiseClick click;
    std::uint32_t triggerCount = 0;
};
} // namespace tarvo
