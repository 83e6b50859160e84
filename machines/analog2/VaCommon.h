#pragma once

#include "machines/dsp/Envelope.h"
#include "machines/dsp/Lanes.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstring>

// What the second analog kit's machines share: their rate, end level, fixed seeds and factors.
namespace tarvo::va
{
// Rate of a new machine until prepare (its filters start at 48000 like every Svf).
constexpr double kInitialRate = 192000.0;

constexpr float kEndLevel = 1.0e-5f;

// The fixed noise seed of each machine, set at every trigger: every note has the same noise.
constexpr std::uint32_t kKickSeed = 45232u;
constexpr std::uint32_t kSnareSeed = 23130u;
constexpr std::uint32_t kHatSeed = 19061u;
constexpr std::uint32_t kClapSeed = 49577u;

// Damping of the high-passes (Q 0.707).
constexpr float kHighpassDamping = 1.4144272f;

// Per-sample factor falling by 60 dB over a time in milliseconds.
inline float decay60Ms (float ms, double sampleRate) { return dsp::fall60 (ms * 0.001 * sampleRate); }

// Phase increment of a frequency, at most 0.45.
inline double increment (double hz, double sampleRate) { return std::min (hz * (1.0 / sampleRate), 0.45); }

// Advances a phase by a frequency's increment, wrapping at 1.
inline void advance (double& phase, double hz, double sampleRate)
{
    phase += increment (hz, sampleRate);
    if (phase >= 1.0)
        phase -= 1.0;
}
// base x 2^exponents[i] into frequencies[i] for i below count, by fast::exp2
// four at a time: both arrays hold count rounded up to four, the exponents
// beyond count are overwritten.
inline void sweptFrequencies (float base, float* exponents, float* frequencies, int count)
{
    using dsp::lanes::kLanes;
    const int padded = (count + kLanes - 1) & ~(kLanes - 1);
    std::fill (exponents + count, exponents + padded, 0.0f);
    for (int i = 0; i < padded; i += kLanes)
    {
        dsp::lanes::Floats x;
        std::memcpy (&x, exponents + i, sizeof x);
        x = base * dsp::lanes::exp2 (x);
        std::memcpy (frequencies + i, &x, sizeof x);
    }
}
} // namespace tarvo::va
