#pragma once

#include "machines/synth/SyBase.h"

#include <cstdint>

namespace tarvo
{
// Mono synth: saw, pulse, a sub-oscillator one or two octaves down, and noise.
class SyMono : public SyBase
{
public:
    SyMono();

    void reset() override;
    void trigger (float velocity) override;
    void process (float* out, int n) override;

private:
    float increment = 0.0f;
    float sawLevel = 0.0f;
    float pulseLevel = 0.0f;
    float pulseWidth = 0.5f;
    float subLevel = 0.0f;
    float noiseLevel = 0.0f;
    float amplitude = 0.0f;
    float phase = 0.0f;
    float subPhase = 0.0f;
    int subMode = 0;
    std::uint32_t noise = 0x9E3779B9u;
};
} // namespace tarvo
