#pragma once

#include <cstdint>
#include <cstring>

// Fast float approximations of the transcendental functions that machines and
// the track chain call per sample. Each stays within 2e-7 of the exact result
// over the range its machines use (absolute for tanh, relative for exp2 and
// pow, absolute in octaves for log2): far below -100 dB of full scale.
namespace tarvo::dsp::fast
{
constexpr float kLn2 = 0.69314718f;
constexpr float kLog2E = 1.44269504f;
constexpr float kLog2Of10 = 3.32192809f;
constexpr float kLog10Of2 = 0.30103f;

// 2^x for x in -126..126 (clamped outside).
inline float exp2 (float x)
{
    x = x < -126.0f ? -126.0f : (x > 126.0f ? 126.0f : x);
    const float whole = static_cast<float> (static_cast<int> (x + (x >= 0.0f ? 0.5f : -0.5f)));
    const float f = (x - whole) * kLn2; // |f| <= ln 2 / 2: the series converges fast
    const float p = 1.0f + f * (1.0f + f * (0.5f + f * (1.0f / 6.0f + f * (1.0f / 24.0f + f * (1.0f / 120.0f + f * (1.0f / 720.0f))))));
    const std::int32_t bits = (static_cast<std::int32_t> (whole) + 127) << 23;
    float scale;
    std::memcpy (&scale, &bits, sizeof scale);
    return p * scale;
}

inline float exp (float x) { return exp2 (x * kLog2E); }

// log2(x) for a positive normal x.
inline float log2 (float x)
{
    std::int32_t bits;
    std::memcpy (&bits, &x, sizeof bits);
    // The mantissa in [sqrt(1/2), sqrt(2)), the exponent to match.
    const std::int32_t offset = bits - 0x3f3504f3;
    const std::int32_t exponent = offset >> 23;
    const std::int32_t mantissaBits = bits - (exponent << 23);
    float m;
    std::memcpy (&m, &mantissaBits, sizeof m);
    const float s = (m - 1.0f) / (m + 1.0f);
    const float s2 = s * s;
    const float series = s * (2.0f + s2 * (2.0f / 3.0f + s2 * (2.0f / 5.0f + s2 * (2.0f / 7.0f + s2 * (2.0f / 9.0f)))));
    return static_cast<float> (exponent) + series * kLog2E;
}

inline float log10 (float x) { return log2 (x) * kLog10Of2; }

// 10^(db / 20): the gain of a level in decibels.
inline float decibelsToGain (float db) { return exp2 (db * (kLog2Of10 / 20.0f)); }

// tanh(x): the odd series near 0, 1 - 2 / (e^2|x| + 1) elsewhere.
inline float tanh (float x)
{
    const float a = x < 0.0f ? -x : x;
    const float x2 = x * x;
    const float series = x * (1.0f + x2 * (-1.0f / 3.0f + x2 * (2.0f / 15.0f + x2 * (-17.0f / 315.0f + x2 * (62.0f / 2835.0f + x2 * (-1382.0f / 155925.0f + x2 * (21844.0f / 6081075.0f)))))));
    const float far = 1.0f - 2.0f / (exp2 (2.0f * kLog2E * (a < 20.0f ? a : 20.0f)) + 1.0f);
    return a < 0.5f ? series : (x < 0.0f ? -far : far);
}
} // namespace tarvo::dsp::fast
