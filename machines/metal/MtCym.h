#pragma once

#include "machines/Machine.h"
#include "machines/dsp/Svf.h"
#include "machines/metal/MetalCluster.h"

namespace tarvo
{

// Metal cymbal: the square cluster with a ring-modulated, faster-fading high
// group and a short resonant peak; no noise.
class MtCym final : public Machine
{
public:
    MtCym();

    void prepare (double sampleRate, int maxBlock) override;
    void reset() override;
    void trigger (float velocity) override;
    void process (float* out, int n) override;
    bool isActive() const override { return active; }
    ParamLayout params() const override;
    void setParam (int index, float value) override { parameters.set (index, value); }

private:
    float value (int index) const;

    ParamValues parameters;
    metal::Cluster cluster;
    dsp::Svf highPass;
    dsp::Svf peakBand;
    double sampleRate = 48000.0;
    float envelopeA = 0.0f;
    float envelopeB = 0.0f;
    float envelopeC = 0.0f;
    float coefficientA = 0.0f;
    float coefficientB = 0.0f;
    float coefficientC = 0.0f;
    float peakAmount = 0.0f;
    float velocity = 0.0f;
    float peakNormalisation = 0.0f;
    bool active = false;
};

} // namespace tarvo
