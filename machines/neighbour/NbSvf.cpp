/*
 * Filters the input with a fixed high-pass and then a low-pass whose cut-off follows the envelope.
 * process() computes the high-pass coefficients once per block, while render() calls the first
 * lambda to retune the low-pass and the second for each sample. The four integrator states are
 * stored back at the end.
 */
#include "machines/neighbour/NbSvf.h"

#include "machines/dsp/FastMath.h"

#include <algorithm>
#include <cmath>

namespace tarvo
{
namespace
{
constexpr double kPi = 3.141592653589793;
constexpr float kSqrt2 = 1.41421356f;

enum : int { kLowPass, kLowQ, kHighPass, kEnv, kAttack, kDecay, kVca, kFollow };

constexpr int kSlot = 54;
} // namespace

NbSvf::NbSvf()
    : NbFollow (kSlot, { kLowPass, kEnv, kAttack, kDecay, kVca, kFollow })
{
}

void NbSvf::reset()
{
    l1 = l2 = h1 = h2 = 0.0f;
    clearEnvelope();
}

void NbSvf::process (float* out, int n)
{
    if (! isActive())
        return;

    const double rate = sampleRate;
    // More resonance means less damping: a fraction of 0 gives 2, 0.5 gives 1, and 1 gives 0.
    const float damping = 2.0f - 2.0f * fraction (kLowQ);
    // At 48000 Hz the limit is 9600 Hz, which keeps the tangent below about 0.73, far from its
    // pole.
    const double highest = std::min (0.2 * rate, 20000.0);
    const double highCut = std::min (static_cast<double> (physical (kHighPass)), highest);
    const float c = static_cast<float> (std::tan (kPi * highCut / rate));
    const float hpNorm = 1.0f / (1.0f + c * (kSqrt2 + c));
    float g = 0.0f;
    float gNorm = 1.0f;

    // Local copies: the output stores cannot alias them, so they stay in registers.
    float hs1 = h1, hs2 = h2, ls1 = l1, ls2 = l2;

    render (
        out, n,
        [&g, &gNorm, damping, rate] (float f) {
            g = static_cast<float> (std::tan (kPi * f / rate));
            gNorm = 1.0f / (1.0f + g * (damping + g));
        },
        [&hs1, &hs2, &ls1, &ls2, &g, &gNorm, damping, c, hpNorm] (float x) {
            // The norm solves the feedback loop within the sample, so no unit delay detunes the
            // filter.
            const float hp = (x - (kSqrt2 + c) * hs1 - hs2) * hpNorm;
            const float bp = c * hp + hs1;
            const float lh = c * bp + hs2;
            hs1 = bp + c * hp;
            hs2 = lh + c * bp;

            const float v = (hp - (damping + g) * ls1 - ls2) * gNorm;
            // The saturation bounds the band-pass value that feeds both states, which limits
            // growth when the damping is near zero.
            const float b = dsp::fast::tanh (g * v + ls1);
            const float l = g * b + ls2;
            ls1 = b + g * v;
            ls2 = l + g * b;
            return l;
        });
    h1 = hs1;
    h2 = hs2;
    l1 = ls1;
    l2 = ls2;
}
} // namespace tarvo
