#pragma once

#include "machines/CatalogueMachine.h"
#include "machines/analog2/VaCommon.h"
#include "machines/dsp/Svf.h"

#include <cstdint>

namespace tarvo
{
// Analog clap: repeated band-passed noise bursts and a tail starting with the last one.
class VaClap final : public CatalogueMachine
{
public:
    VaClap();

    void prepare (double sampleRate, int maxBlock) override;
    void reset() override;
    void trigger (float velocity) override;
    void process (float* out, int n) override;

private:
    void silence();
    float burstLevel() const;

    int counter = 0;
    int claps = 0;
    int spacing = 0;
    int burstLength = 0;
    float tailFactor = 0.0f;
    float tailLevel = 0.0f;
    float tailEnvelope = 0.0f;
    float velocity = 0.0f;
    dsp::Svf noiseFilter;
    std::uint32_t rng = va::kClapSeed;
};
} // namespace tarvo
