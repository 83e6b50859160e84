#pragma once

#include "machines/synth/SyBase.h"

namespace tarvo
{
// Two-oscillator synth with a chosen interval and detune between them.
class SyDuo : public SyBase
{
public:
    SyDuo();

    // One sample of wave shape 0 saw, 1 square, 2 pulse or 3 triangle (through the integrator).
    static float waveform (int shape, float& integrator, float p, float dt);

    void reset() override;
    void trigger (float velocity) override;
    void process (float* out, int n) override;

private:
    float increment1 = 0.0f, increment2 = 0.0f;
    float phase1 = 0.0f, phase2 = 0.25f;
    float mix = 0.5f;
    float amplitude = 0.0f;
    float integrator1 = 0.0f, integrator2 = 0.0f;
    int shape1 = 0, shape2 = 0;
};
} // namespace tarvo
