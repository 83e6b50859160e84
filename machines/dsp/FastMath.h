#pragma once

#include <cstdint>
#include <cstring>

// Fast float approximations of the transcendental functions that machines and
// the track chain call per sample where the C library's are slow. Each stays
// within 3e-7 of the exact result (absolute for tanh, relative for exp2) over
// the range its callers use: far below -100 dB of full scale.
namespace tarvo::dsp::fast
{
constexpr float kLn2 = 0.69314718f;
constexpr float kLog2E = 1.44269504f;

// e^f for |f| <= ln 2 / 2, of a float or of lanes of floats: the series summed
// in pairs (Estrin's scheme), a short chain of dependent steps.
template <typename T>
inline T expSeries (T f)
{
    const T f2 = f * f;
    const T f4 = f2 * f2;
    const T low = (1.0f + f) + f2 * (0.5f + f * (1.0f / 6.0f));
    const T high = (1.0f / 24.0f + f * (1.0f / 120.0f)) + f2 * (1.0f / 720.0f);
    return low + f4 * high;
}

// 2^x for x in -126..126 (clamped outside).
inline float exp2 (float x)
{
    constexpr float kRoundMagic = 12582912.0f; // 1.5 x 2^23: adding it rounds to a whole number
    x = x < -126.0f ? -126.0f : (x > 126.0f ? 126.0f : x);
    const float whole = (x + kRoundMagic) - kRoundMagic;
    const float p = expSeries ((x - whole) * kLn2); // |f| <= ln 2 / 2: the series converges fast
    const std::int32_t bits = (static_cast<std::int32_t> (whole) + 127) << 23;
    float scale;
    std::memcpy (&scale, &bits, sizeof scale);
    return p * scale;
}

inline float exp (float x) { return exp2 (x * kLog2E); }

// log2(x) for normal x > 0: the mantissa taken into sqrt(1/2)..sqrt(2), then the
// odd series of atanh in t = (m - 1) / (m + 1), |t| <= 0.172.
inline float log2 (float x)
{
    constexpr std::int32_t kSqrtHalfBits = 0x3f3504f3;
    std::int32_t bits;
    std::memcpy (&bits, &x, sizeof bits);
    const std::int32_t octave = (bits - kSqrtHalfBits) >> 23;
    const std::int32_t mantissaBits = bits - octave * (1 << 23);
    float m;
    std::memcpy (&m, &mantissaBits, sizeof m);
    const float t = (m - 1.0f) / (m + 1.0f);
    const float t2 = t * t;
    const float t4 = t2 * t2;
    // 2 / ln 2 times 1, 1/3, 1/5, 1/7, 1/9, summed in pairs.
    const float low = 2.88539008f + t2 * 0.961796694f;
    const float high = 0.577078016f + t2 * 0.412198583f + t4 * 0.320598898f;
    return (float) octave + t * (low + t4 * high);
}

// tanh(x) for |x| < 0.5, of a float or of lanes of floats: the odd series in
// x^2 summed in pairs (Estrin's scheme), a short chain for feedback loops.
template <typename T>
inline T tanhSeries (T x)
{
    const T y = x * x;
    const T y2 = y * y;
    const T y4 = y2 * y2;
    const T low = (1.0f + y * (-1.0f / 3.0f)) + y2 * (2.0f / 15.0f + y * (-17.0f / 315.0f));
    const T high = (62.0f / 2835.0f + y * (-1382.0f / 155925.0f)) + y2 * (21844.0f / 6081075.0f);
    return x * (low + y4 * high);
}

// tanh(x): the odd series near 0, 1 - 2 / (e^2|x| + 1) elsewhere. Only the
// side in use is computed: audio crosses 0.5 rarely, so the branch predicts well.
inline float tanh (float x)
{
    const float a = x < 0.0f ? -x : x;
    if (a < 0.5f)
        return tanhSeries (x);
    const float far = 1.0f - 2.0f / (exp2 (2.0f * kLog2E * (a < 20.0f ? a : 20.0f)) + 1.0f);
    return x < 0.0f ? -far : far;
}
} // namespace tarvo::dsp::fast
