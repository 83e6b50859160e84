#pragma once

#include "machines/CatalogueMachine.h"
#include "machines/dsp/Noise.h"
#include "machines/dsp/Svf.h"
#include "machines/metal/EdgeBank.h"
#include "machines/metal/MetalCluster.h"

#include <cstdint>

namespace tarvo
{

// The metal hi-hats: the square cluster mixed with band-passed noise under a
// fixed 40 ms envelope blended with a long one, then high- and low-passed.
// The derived classes give the catalogue row and the output gain.
class MtHatBase : public CatalogueMachine
{
public:
    void prepare (double sampleRate, int maxBlock) override;
    void reset() override;
    void trigger (float velocity) override;
    void process (float* out, int n) override;

protected:
    MtHatBase (int slot, float outputGain);

private:
    const float outputGain;
    // What moves from sample to sample: rendered on a local copy, which the
    // writes to the output cannot touch.
    struct Moving
    {
        metal::EdgeBank bank;
        dsp::Svf highPass;
        dsp::Svf lowPass;
        dsp::Svf noiseBand;
        uint32_t noise = dsp::kNoiseSeed;
        float envelopeA = 0.0f;
        float envelopeB = 0.0f;
    };

    metal::Cluster cluster;
    Moving state;
    float coefficientA = 0.0f;
    float coefficientB = 0.0f;
    float gap = 0.0f;
    float metalMix = 0.0f;
    float gapNormalisation = 1.0f;
    float velocity = 0.0f;
    uint32_t triggerCounter = 0;
};

// Closed hat.
class MtHat final : public MtHatBase
{
public:
    MtHat();
};

// Open hat: longer decays and a higher default gap.
class MtOpen final : public MtHatBase
{
public:
    MtOpen();
};

} // namespace tarvo
