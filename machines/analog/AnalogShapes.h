#pragma once

#include "machines/dsp/Oscillators.h"

#include <cmath>
#include <cstddef>
#include <cstdint>

// Small waveform and envelope helpers of the analog, utility and second analog machines.
namespace tarvo::analog
{
constexpr float kTwoPi = 6.28318530717958647692f;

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

// A phase whose frequency falls from a bent start f1 to the pitch f0 along an exponential envelope.
struct SweptPhase
{
    float f0 = 0.0f;
    float f1 = 0.0f;
    float coefficient = 0.0f;
    float envelope = 0.0f;
    float phase = 0.0f;

    void start (float pitch, float bendSemitones, float envelopeCoefficient)
    {
        f0 = pitch;
        f1 = pitch * std::pow (2.0f, bendSemitones / 12.0f);
        coefficient = envelopeCoefficient;
        envelope = 1.0f;
        phase = 0.0f;
    }

    // The next sample's phase: f = (f1 - f0) x envelope + f0, then the envelope
    // decays; period is 1 / sample rate.
    float next (float period)
    {
        const float f = (f1 - f0) * envelope + f0;
        envelope *= coefficient;
        dsp::advancePhase (phase, f * period);
        return phase;
    }

    void clear() { envelope = phase = 0.0f; }
};

// A held envelope: stays while hold samples are left (one fewer each call), then decays.
inline void holdThenDecay (std::int32_t& holdLeft, float& envelope, float coefficient)
{
    if (holdLeft > 0)
        --holdLeft;
    else
        envelope *= coefficient;
}

// The sum of a bank of anti-aliased squares, each advanced by its increment.
template <std::size_t N>
float squareSum (float (&phases)[N], const float (&increments)[N])
{
    float sum = 0.0f;
    for (std::size_t k = 0; k < N; ++k)
        sum += dsp::blepSquare (phases[k], increments[k]);
    return sum;
}
} // namespace tarvo::analog
