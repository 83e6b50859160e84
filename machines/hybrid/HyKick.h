#pragma once

#include "machines/Machine.h"
#include "machines/dsp/NoiseClick.h"
#include "machines/hybrid/HarmonicShaper.h"

#include <cstdint>

namespace tarvo
{

// Hybrid kick: a harmonically shaped sine sweeping down from a bent start,
// a noise burst and a short 4 kHz click.
class HyKick final : public Machine
{
public:
    HyKick();

    void prepare (double sampleRate, int maxBlock) override;
    void reset() override;
    void trigger (float velocity) override;
    void process (float* out, int n) override;
    bool isActive() const override { return active; }
    ParamLayout params() const override;
    void setParam (int index, float value) override { parameters.set (index, value); }

private:
    float value (int index) const;
    void silence();

    ParamValues parameters;
    HarmonicShaper shaper;
    dsp::NoiseClick burst;
    double sampleRate = 48000.0;
    float amplitude = 0.0f;
    float amplitudeCoefficient = 0.0f;
    float phase = 0.0f;
    float endFrequency = 0.0f;
    float startFrequency = 0.0f;
    float pitchEnvelope = 0.0f;
    float pitchCoefficient = 0.0f;
    float noiseLevel = 0.0f;
    float clickLevel = 0.0f;
    float clickEnvelope = 0.0f;
    float clickCoefficient = 0.0f;
    float clickPhase = 0.0f;
    float velocity = 0.0f;
    bool active = false;
    uint32_t triggerCounter = 0;
};

} // namespace tarvo
