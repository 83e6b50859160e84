#pragma once

#include "machines/Machine.h"
#include "machines/dsp/Svf.h"

namespace tarvo
{
// Bell: two detuned band-limited squares through a resonant band-pass.
class PmBell final : public Machine
{
public:
    PmBell();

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
    float envelope = 0.0f;
    float decayCoefficient = 0.0f;
    float velocity = 0.0f;
    float increment1 = 0.0f;
    float increment2 = 0.0f;
    float q = 1.0f;
    float inverseQ = 1.0f;
    float snap = 0.0f;
    float phase1 = 0.0f;
    float phase2 = 0.0f;
    dsp::Svf tone;
};
} // namespace tarvo
