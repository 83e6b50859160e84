#pragma once

#include "machines/CatalogueMachine.h"
#include "machines/dsp/Noise.h"
#include "machines/dsp/Svf.h"

#include <cstdint>

namespace tarvo
{
// Clap: three to five noise bursts and a tail through a resonant band-pass.
class AnClap final : public CatalogueMachine
{
public:
    AnClap();

    void prepare (double sampleRate, int maxBlock) override;
    void reset() override;
    void trigger (float velocity) override;
    void process (float* out, int n) override;

private:
    void silence();

    float gain = 0.0f;
    float burstCoefficient = 0.0f;
    float tailCoefficient = 0.0f;
    float burstEnvelope = 0.0f;
    float tailEnvelope = 0.0f;
    std::int32_t bursts = 0;
    std::int32_t spacing = 0;
    std::int32_t span = 0;
    std::int32_t position = 0; // samples since the trigger
    dsp::Svf filter;
    std::uint32_t noise = dsp::kNoiseSeed;
    std::uint32_t triggerCount = 0;
};
} // namespace tarvo
