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
    const float damping = 2.0f - 2.0f * fraction (kLowQ);
    const double highest = std::min (0.2 * rate, 20000.0);
    const double highCut = std::min (static_cast<double> (physical (kHighPass)), highest);
    const float c = static_cast<float> (std::tan (kPi * highCut / rate));
    const float hpNorm = 1.0f / (1.0f + c * (kSqrt2 + c));
    float g = 0.0f;
    float gNorm = 1.0f;

    render (
        out, n,
        [&g, &gNorm, damping, rate] (float f) {
            g = static_cast<float> (std::tan (kPi * f / rate));
            gNorm = 1.0f / (1.0f + g * (damping + g));
        },
        [this, &g, &gNorm, damping, c, hpNorm] (float x) {
            const float hp = (x - (kSqrt2 + c) * h1 - h2) * hpNorm;
            const float bp = c * hp + h1;
            const float lh = c * bp + h2;
            h1 = bp + c * hp;
            h2 = lh + c * bp;

            const float v = (hp - (damping + g) * l1 - l2) * gNorm;
            const float b = dsp::fast::tanh (g * v + l1);
            const float l = g * b + l2;
            l1 = b + g * v;
            l2 = l + g * b;
            return l;
        });
}
} // namespace tarvo
