#pragma once

#include "machines/Machine.h"
#include "machines/overdrive/SweptTone.h"

namespace tarvo
{
// Overdriven tom: a swept sine through the drive.
class DxTom final : public Machine
{
public:
    DxTom();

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
};
} // namespace tarvo
