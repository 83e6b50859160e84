#pragma once

#include "machines/CatalogueMachine.h"
#include "machines/dsp/NoiseClick.h"
#include "machines/hybrid/HarmonicShaper.h"

#include <cstdint>

namespace tarvo
{

// Hybrid wood block: a shaped sine with a noise tick and an optional second
// hit at the "dual" level after the "dtime" delay.
class HyWood final : public CatalogueMachine
{
public:
    HyWood();

    void prepare (double sampleRate, int maxBlock) override;
    void reset() override;
    void trigger (float velocity) override;
    void process (float* out, int n) override;

private:
    void silence();
    void strike (float level);

    HarmonicShaper shaper;
    dsp::NoiseClick tick;
    float envelope = 0.0f;
    float decayCoefficient = 0.0f;
    float phase = 0.0f;
    float frequency = 0.0f;
    float noiseLevel = 0.0f;
    float secondHitLevel = 0.0f;
    float velocity = 0.0f;
    int32_t samplesToSecondHit = 0;
    bool secondHitDone = true;
    uint32_t triggerCounter = 0;
};

} // namespace tarvo
