/*
 * Declares a noise machine that plays one note at a time, since a new trigger overwrites the state
 * of the last.
 */
#pragma once

#include "machines/CatalogueMachine.h"
#include "machines/dsp/Noise.h"
#include "machines/dsp/Svf.h"

#include <cstdint>

namespace tarvo
{
// White noise through a low-pass, held, then decaying.
class UtNoise final : public CatalogueMachine
{
public:
    UtNoise();

    void prepare (double sampleRate, int maxBlock) override;
    void reset() override;
    void trigger (float velocity) override;
    void process (float* out, int n) override;

private:
    void silence();

    float envelope = 0.0f;
    float amplitudeCoefficient = 0.0f;
    float gain = 0.0f;
    // Samples of hold still to run; the note cannot end before this is zero.
    std::int32_t holdLeft = 0;
    std::uint32_t noise = dsp::kNoiseSeed;
    dsp::Svf tone;
    std::uint32_t triggerCount = 0;
};
} // namespace tarvo
