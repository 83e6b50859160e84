#pragma once

#include "machines/dsp/Oscillators.h"

#include <algorithm>
#include <cmath>

// Coefficient forms of the envelopes: a per-sample multiplier reaching a level after T seconds.
namespace tarvo::dsp
{
constexpr float kLn1000Approx = -6.9078f;   // most families
constexpr float kLn1000 = -6.907755f;       // the synthesiser and neighbour families named so
constexpr float kLn20 = -2.9957f;

// exp(c / (T sr)), or 0 when T sr is below 1 (or not a number).
inline float decayCoefficient (float c, double seconds, double sampleRate)
{
    const double samples = seconds * sampleRate;
    if (! (samples >= 1.0))
        return 0.0f;
    return static_cast<float> (std::exp (static_cast<double> (c) / samples));
}

// Falls by 60 dB in T.
inline float c60 (double seconds, double sampleRate) { return decayCoefficient (kLn1000Approx, seconds, sampleRate); }

// Falls by 60 dB in T, with -ln 1000 to float precision.
inline float c60Exact (double seconds, double sampleRate) { return decayCoefficient (kLn1000, seconds, sampleRate); }

// Falls by 60 dB over the given samples (at least one), with -6.9078 in double precision.
inline float fall60 (double samples) { return static_cast<float> (std::exp (-6.9078 / std::max (samples, 1.0))); }

// The step of a one-pole low-pass at cutoff Hz: y += (x - y) * step.
inline float onePoleStep (double cutoff, double sampleRate)
{
    return 1.0f - static_cast<float> (std::exp (-kTwoPi * cutoff / sampleRate));
}

// Falls to 1/e in T.
inline float cE (double seconds, double sampleRate) { return decayCoefficient (-1.0f, seconds, sampleRate); }

// Falls to 5 % in T.
inline float c5 (double seconds, double sampleRate) { return decayCoefficient (kLn20, seconds, sampleRate); }

// A peak follower: up to the level at once, else down by the release factor.
inline void followPeak (float& peak, float level, float release) { peak = level > peak ? level : peak * release; }

// Level below which a sounding note ends: most families, and SY, IN, VA.
constexpr float kEndThreshold = 1.0e-4f;
constexpr float kEndThresholdFine = 1.0e-5f;

// Loudness factor that keeps rate-dependent levels equal to those at 192000 Hz.
inline float rateLoudness (double sampleRate) { return static_cast<float> (std::sqrt (sampleRate / 192000.0)); }
} // namespace tarvo::dsp
