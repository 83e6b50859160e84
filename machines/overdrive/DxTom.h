#pragma once

#include "machines/Machine.h"
#include "machines/overdrive/Drive.h"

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
    float amplitudeEnvelope = 0.0f;
    float amplitudeCoefficient = 0.0f;
    float velocity = 0.0f;
    float phase = 0.0f;
    float endFrequency = 0.0f;
    float startFrequency = 0.0f;
    float pitchEnvelope = 0.0f;
    float pitchCoefficient = 0.0f;
    overdrive::Drive drive;
};
} // namespace tarvo
