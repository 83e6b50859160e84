#pragma once

#include <algorithm>
#include <cmath>
#include <cstddef>

// The anti-aliased square, the polynomial sine and the phase step shared by the machines.
namespace tarvo::dsp
{
constexpr double kTwoPi = 6.283185307179586;

// Advances a phase by its increment, losing 1 when it reaches 1.
inline void advancePhase (float& p, float dt)
{
    p += dt;
    if (p >= 1.0f)
        p -= 1.0f;
}

inline void advancePhase (double& p, double dt)
{
    p += dt;
    if (p >= 1.0)
        p -= 1.0;
}
// The polyBLEP correction at phase t for a phase increment d.
inline float polyBlep (float t, float d)
{
    if (t < d)
    {
        const float u = t / d;
        return 2.0f * u - u * u - 1.0f;
    }
    if (t > 1.0f - d)
    {
        const float u = (t - 1.0f) / d;
        return u * u + 2.0f * u + 1.0f;
    }
    return 0.0f;
}

// Advances the phase by d (0 < d < 1) and returns the band-limited square (+1 on the first half).
inline float blepSquare (float& phase, float d)
{
    phase += d;
    if (phase >= 1.0f)
        phase -= 1.0f;
    float q = phase + 0.5f;
    if (q >= 1.0f)
        q -= 1.0f;
    const float s = phase < 0.5f ? 1.0f : -1.0f;
    return s + polyBlep (phase, d) - polyBlep (q, d);
}

// The reciprocal of a phase increment for the corrections below (0 for 0).
inline float blepInverse (float d) { return d > 0.0f ? 1.0f / d : 0.0f; }

// polyBlep with the reciprocal of d given, without branches (0 <= d <= 0.5,
// so that the two corrections never overlap).
inline float polyBlep (float t, float d, float inverse)
{
    const float before = std::max (0.0f, d - t) * inverse;          // 1 - t / d just after the edge
    const float after = std::max (0.0f, (t - 1.0f) + d) * inverse;   // 1 + (t - 1) / d just before it
    return after * after - before * before;
}

// blepSquare without branches, for banks of oscillators (0 <= d <= 0.5,
// inverse its blepInverse); a single oscillator runs faster on the branches.
inline float blepSquareBranchless (float& phase, float d, float inverse)
{
    const float advanced = phase + d;
    phase = advanced - (advanced >= 1.0f ? 1.0f : 0.0f);
    const float half = phase + 0.5f;
    const float q = half - (half >= 1.0f ? 1.0f : 0.0f);
    const float s = phase < 0.5f ? 1.0f : -1.0f;
    return s + polyBlep (phase, d, inverse) - polyBlep (q, d, inverse);
}

// Advances N squares (as blepSquare) into out: a loop the compiler can vectorise
// where the file is built without floating-point traps (see cmake/TarvoSources.cmake).
template <std::size_t N>
void blepSquares (float (&phases)[N], const float (&increments)[N], const float (&inverses)[N], float (&out)[N])
{
    for (std::size_t k = 0; k < N; ++k)
        out[k] = blepSquareBranchless (phases[k], increments[k], inverses[k]);
}

// sin(2 pi t) for t within -0.5..0.5: t (1/4 - t^2) g(t^2), with g a degree-6
// fit (Chebyshev nodes) that keeps the result within 3e-7. The fit's terms are
// summed in pairs (Estrin's scheme): a short chain of dependent steps, which
// feedback loops run through. The steps are written once for float and for
// lane vectors of floats (dsp/Lanes.h).
template <typename T>
inline T polySineNearSteps (T t)
{
    const T w = t * t;
    const T w2 = w * w;
    const T w4 = w2 * w2;
    const T low = 25.132741f + w * -64.835844f;
    const T mid = 67.077604f + w * -38.512543f;
    const T high = (14.178214f + w * -3.6186702f) + w2 * 0.60942418f;
    const T g = (low + w2 * mid) + w4 * high;
    return t * (0.25f - w) * g;
}

inline float polySineNear (float t) { return polySineNearSteps (t); }

// sin(2 pi p) without branches (|p| below 2^22): p is taken to -0.5..0.5 by
// the nearest whole number.
template <typename T>
inline T polySineSteps (T p)
{
    constexpr float kRoundMagic = 12582912.0f; // 1.5 x 2^23: adding it rounds to a whole number
    return polySineNearSteps (p - ((p + kRoundMagic) - kRoundMagic));
}

inline float polySine (float p) { return polySineSteps (p); }

// sin(2 pi t) for t within -0.5..0.5 as polySineNear with g of degree 3: within
// 7e-6 (-103 dB), with four multiplications fewer and a shorter chain.
template <typename T>
inline T polySineNearCoarse (T t)
{
    const T w = t * t;
    const T low = 25.13217f + w * -64.792766f;
    const T high = 66.239207f + w * -32.610226f;
    return t * (0.25f - w) * (low + (w * w) * high);
}

// sin(2 pi p) as polySineNearCoarse for |p| below 2^22, by the nearest whole turn.
template <typename T>
inline T polySineCoarse (T p)
{
    constexpr float kRoundMagic = 12582912.0f;
    return polySineNearCoarse (p - ((p + kRoundMagic) - kRoundMagic));
}

// sin(2 pi p) as polySine for p within -0.5..1.5: a wrap taken once a period
// (predicted) instead of the rounding, a shorter chain of dependent steps for
// feedback loops.
inline float polySineNearTurn (float p)
{
    if (p >= 0.5f)
        p -= 1.0f;
    return polySineNear (p);
}

// sin(2 pi p) as polySine, by the odd Taylor series to the 11th power over a
// quarter period folded from -0.5..0.5, summed in pairs: rounded as the FM
// machines were voiced (their feedback turns the last bit into a different
// peak), a few steps longer than polySine.
inline float polySineSeries (float p)
{
    constexpr float kRoundMagic = 12582912.0f;
    const float t = p - ((p + kRoundMagic) - kRoundMagic);
    const float m = std::fabs (t);
    const float u = std::min (m, 0.5f - m);
    const float w = u * u;
    const float w2 = w * w;
    const float w4 = w2 * w2;
    const float low = 6.2831853f + w * -41.341702f;
    const float mid = 81.605249f + w * -76.705860f;
    const float high = 42.058694f + w * -15.094643f;
    const float series = (low + w2 * mid) + w4 * high;
    return std::copysign (u, t) * series;
}

// polySine of n phases: a loop the compiler vectorises.
inline void polySines (const float* phases, float* out, int n)
{
    for (int i = 0; i < n; ++i)
        out[i] = polySine (phases[i]);
}
} // namespace tarvo::dsp
