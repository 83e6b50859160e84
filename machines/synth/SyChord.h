#pragma once

#include "machines/synth/SyBase.h"

#include <array>

namespace tarvo
{
// Four-voice chord of detuned saw/square blends.
class SyChord : public SyBase
{
public:
    SyChord();

    // Semitones above the root of the four notes of chord 1..11 (clamped) raised by an inversion 0..3.
    static std::array<int, 4> stack (int chord, int inversion);

    void reset() override;
    void trigger (float velocity) override;
    void process (float* out, int n) override;

private:
    std::array<float, 4> phases {};
    std::array<float, 4> increments {};
    int voices = 4;
    float wave = 0.0f;
    float amplitude = 0.0f;
};
} // namespace tarvo
