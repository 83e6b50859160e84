/*
 * Declares the clave voice, whose filter, noise seed, burst count and envelope carry a note across
 * blocks.
 */
#pragma once

#include "machines/CatalogueMachine.h"
#include "machines/dsp/Noise.h"
#include "machines/dsp/Svf.h"

#include <cstdint>

namespace tarvo
{
// Clave: a short noise burst ringing a narrow band-pass.
class PmClave final : public CatalogueMachine
{
public:
    PmClave();

    void prepare (double sampleRate, int maxBlock) override;
    void reset() override;
    void trigger (float velocity) override;
    void process (float* out, int n) override;

private:
    float envelope = 0.0f;
    float decayCoefficient = 0.0f;
    float gain = 0.0f;
    float inverseQ = 1.0f;
    float noiseAmplitude = 0.0f;
    // Noise samples still to be fed to the filter; a burst longer than a block continues in the
    // next one.
    std::int32_t burstLeft = 0;
    std::uint32_t noise = dsp::kNoiseSeed;
    dsp::Svf filter;
    std::uint32_t triggerCount = 0;
};
} // namespace tarvo
