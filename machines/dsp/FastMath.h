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

// 2^x for x in -126..126 (clamped outside).
inline float exp2 (float x)
{
    constexpr float kRoundMagic = 12582912.0f; // 1.5 x 2^23: adding it rounds to a whole number
    x = x < -126.0f ? -126.0f : (x > 126.0f ? 126.0f : x);
    const float whole = (x + kRoundMagic) - kRoundMagic;
    const float f = (x - whole) * kLn2; // |f| <= ln 2 / 2: the series converges fast
    // The series summed in pairs (Estrin's scheme): a short chain of dependent steps.
    const float f2 = f * f;
    const float f4 = f2 * f2;
    const float low = (1.0f + f) + f2 * (0.5f + f * (1.0f / 6.0f));
    const float high = (1.0f / 24.0f + f * (1.0f / 120.0f)) + f2 * (1.0f / 720.0f);
    const float p = low + f4 * high;
    const std::int32_t bits = (static_cast<std::int32_t> (whole) + 127) << 23;
    float scale;
    std::memcpy (&scale, &bits, sizeof scale);
    return p * scale;
}

inline float exp (float x) { return exp2 (x * kLog2E); }

// tanh(x): the odd series near 0, 1 - 2 / (e^2|x| + 1) elsewhere. Only the
// side in use is computed: audio crosses 0.5 rarely, so the branch predicts well.
inline float tanh (float x)
{
    const float a = x < 0.0f ? -x : x;
    if (a < 0.5f)
    {
        // The series in x^2 summed in pairs (Estrin's scheme): a short chain for feedback loops.
        const float y = x * x;
        const float y2 = y * y;
        const float y4 = y2 * y2;
        const float low = (1.0f + y * (-1.0f / 3.0f)) + y2 * (2.0f / 15.0f + y * (-17.0f / 315.0f));
        const float high = (62.0f / 2835.0f + y * (-1382.0f / 155925.0f)) + y2 * (21844.0f / 6081075.0f);
        return x * (low + y4 * high);
    }
    const float far = 1.0f - 2.0f / (exp2 (2.0f * kLog2E * (a < 20.0f ? a : 20.0f)) + 1.0f);
    return x < 0.0f ? -far : far;
}
} // namespace tarvo::dsp::fast
