#pragma once

#include "machines/Machine.h"
#include "machines/dsp/NoiseClick.h"
#include "machines/hybrid/HarmonicShaper.h"

#include <cstdint>

namespace tarvo
{

// Hybrid wood block: a shaped sine with a noise tick and an optional second
// hit at the "dual" level after the "dtime" delay.
class HyWood final : public Machine
{
public:
    HyWood();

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
    void strike (float level);

    ParamValues parameters;
    HarmonicShaper shaper;
    dsp::NoiseClick tick;
    double sampleRate = 48000.0;
    float envelope = 0.0f;
    float decayCoefficient = 0.0f;
    float phase = 0.0f;
    float frequency = 0.0f;
    float noiseLevel = 0.0f;
    float secondHitLevel = 0.0f;
    float velocity = 0.0f;
    int32_t samplesToSecondHit = 0;
    bool secondHitDone = true;
    bool active = false;
    uint32_t triggerCounter = 0;
};

} // namespace tarvo
