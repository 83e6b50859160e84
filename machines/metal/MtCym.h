#pragma once

#include "machines/CatalogueMachine.h"
#include "machines/dsp/Svf.h"
#include "machines/metal/EdgeBank.h"
#include "machines/metal/MetalCluster.h"

namespace tarvo
{

// Metal cymbal: the square cluster with a ring-modulated, faster-fading high
// group and a short resonant peak; no noise.
class MtCym final : public CatalogueMachine
{
public:
    MtCym();

    void prepare (double sampleRate, int maxBlock) override;
    void reset() override;
    void trigger (float velocity) override;
    void process (float* out, int n) override;

private:
    bool peakSounds() const;
    template <bool withPeak>
    int render (float* out, int n);

    // What moves from sample to sample: rendered on a local copy, which the
    // writes to the output cannot touch.
    struct Moving
    {
        metal::EdgeBank bank;
        dsp::Svf highPass;
        dsp::Svf peakBand;
        float envelopeA = 0.0f;
        float envelopeB = 0.0f;
        float envelopeC = 0.0f;
    };

    metal::Cluster cluster;
    Moving state;
    float coefficientA = 0.0f;
    float coefficientB = 0.0f;
    float coefficientC = 0.0f;
    float peakAmount = 0.0f;
    float velocity = 0.0f;
    float peakNormalisation = 0.0f;
};

} // namespace tarvo
