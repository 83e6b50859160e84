#pragma once

#include "machines/synth/SyBase.h"

namespace tarvo
{
// Four-operator FM synth with three algorithms and a decaying modulation index.
class SyFm : public SyBase
{
public:
    SyFm();

    // Modulator ratios by "ratio" index 0..8.
    static const float kRatios[9];

    void reset() override;
    void trigger (float velocity) override;
    void process (float* out, int n) override;

private:
    float operatorSample();

    double carrier0 = 0.0, carrier1 = 0.0, modulator0 = 0.0, modulator1 = 0.0;
    double carrierStep0 = 0.0, carrierStep1 = 0.0, modulatorStep0 = 0.0, modulatorStep1 = 0.0;
    int algorithm = 0;
    float index = 0.0f;
    float modDecay = 0.0f;
    float modEnvelope = 1.0f;
    float feedback = 0.0f;
    float feedbackSample = 0.0f;
    float amplitude = 0.0f;
};
} // namespace tarvo
