#pragma once

#include <cstdint>

// Small waveform and envelope helpers of the analog and utility machines.
namespace tarvo::analog
{
// The triangle of a phase in 0..1: 0 at 0, 1 at 0.25, -1 at 0.75.
inline float triangle (float p)
{
    if (p < 0.25f)
        return 4.0f * p;
    if (p < 0.75f)
        return 2.0f - 4.0f * p;
    return 4.0f * p - 4.0f;
}

// Advances a phase by d and wraps it into 0..1.
inline void advance (float& phase, double d)
{
    phase += d;
    if (phase >= 1.0f)
        phase -= 1.0f;
}

// The frequency of a falling pitch envelope: f0 when the envelope has decayed, f1 at its start.
inline float sweptFrequency (float f0, float f1, float envelope) { return (f1 - f0) * envelope + f0; }

// A held envelope: stays while hold samples are left (one fewer each call), then decays.
inline void holdThenDecay (std::int32_t& holdLeft, float& envelope, float coefficient)
{
    if (holdLeft > 0)
        --holdLeft;
    else
        envelope *= coefficient;
}

constexpr float kTwoPi = 6.28318530717958647692f;
} // namespace tarvo::analog
