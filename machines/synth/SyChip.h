#pragma once

#include "machines/synth/SyBase.h"

#include <cstdint>

namespace tarvo
{
// Chip-tune pulse voice with arpeggio, pitch sweep, LFSR noise and a 16-step envelope.
class SyChip : public SyBase
{
public:
    SyChip();

    // The envelope as the chip outputs it: quantised to 16 steps.
    static float quantisedLevel (float level) { return std::floor (15.0f * level + 0.5f) / 15.0f; }

    void reset() override;
    void trigger (float velocity) override;
    void process (float* out, int n) override;

private:
    float noiseSample (float frequency);

    float baseFrequency = 200.0f;
    float duty = 0.5f;
    float arpStep = 0.0f;
    float arpPosition = 0.0f;
    float noiseAmount = 0.0f;
    float sweep = 0.0f;
    float amplitude = 0.0f;
    float phase = 0.0f;
    float noiseClock = 0.0f;
    int motif = 0;
    std::uint16_t noiseRegister = 0x7fff;
};
} // namespace tarvo
