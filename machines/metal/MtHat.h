#pragma once

#include "machines/Machine.h"
#include "machines/dsp/Noise.h"
#include "machines/dsp/Svf.h"
#include "machines/metal/MetalCluster.h"

#include <cstdint>

namespace tarvo
{

// The metal hi-hats: the square cluster mixed with band-passed noise under a
// fixed 40 ms envelope blended with a long one, then high- and low-passed.
// The derived classes give params() and the output gain.
class MtHatBase : public Machine
{
public:
    void prepare (double sampleRate, int maxBlock) override;
    void reset() override;
    void trigger (float velocity) override;
    void process (float* out, int n) override;
    bool isActive() const override { return active; }
    void setParam (int index, float value) override { parameters.set (index, value); }

protected:
    MtHatBase (const ParamLayout& layout, float outputGain);

private:
    float value (const ParamLayout& layout, int index) const;

    const float outputGain;
    ParamValues parameters;
    metal::Cluster cluster;
    dsp::Svf highPass;
    dsp::Svf lowPass;
    dsp::Svf noiseBand;
    uint32_t noise = dsp::kNoiseSeed;
    double sampleRate = 48000.0;
    float envelopeA = 0.0f;
    float envelopeB = 0.0f;
    float coefficientA = 0.0f;
    float coefficientB = 0.0f;
    float gap = 0.0f;
    float metalMix = 0.0f;
    float gapNormalisation = 1.0f;
    float velocity = 0.0f;
    bool active = false;
    uint32_t triggerCounter = 0;
};

// Closed hat.
class MtHat final : public MtHatBase
{
public:
    MtHat();
    ParamLayout params() const override;
};

// Open hat: longer decays and a higher default gap.
class MtOpen final : public MtHatBase
{
public:
    MtOpen();
    ParamLayout params() const override;
};

} // namespace tarvo
