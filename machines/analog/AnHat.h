/*
 * Declares a hat voice whose state lives on between process calls, so one note can span many
 * blocks.
 */
#pragma once

#include "machines/CatalogueMachine.h"
#include "machines/dsp/Noise.h"
#include "machines/dsp/Svf.h"

#include <cstdint>

namespace tarvo
{
// Hat: six detuned squares and noise through a band-pass and a high-pass.
class AnHat final : public CatalogueMachine
{
public:
    static constexpr int kOscillators = 6;

    AnHat();

    void prepare (double sampleRate, int maxBlock) override;
    void reset() override;
    void trigger (float velocity) override;
    void process (float* out, int n) override;

private:
    void silence();

    float velocity = 0.0f;
    float noiseMix = 0.0f;
    float amplitudeCoefficient = 0.0f;
    float envelope = 0.0f;
    // Turns per sample, set at each trigger and used by process to advance the phases.
    float increments[kOscillators] {};
    float phases[kOscillators] {};
    dsp::Svf bandpass;
    dsp::Svf highpass;
    std::uint32_t noise = dsp::kNoiseSeed;
    // Back to 0 in prepare but not in reset.
    std::uint32_t triggerCount = 0;
};
} // namespace tarvo
