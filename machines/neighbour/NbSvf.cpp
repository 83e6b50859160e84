#include "machines/neighbour/NbSvf.h"

#include <algorithm>
#include <cmath>

namespace tarvo
{
namespace
{
constexpr double kPi = 3.141592653589793;
constexpr float kSqrt2 = 1.41421356f;

enum : int { kLowPass, kLowQ, kHighPass, kEnv, kAttack, kDecay, kVca, kFollow };

const ParamSpec kSpecs[] = {
    { "pitch", "Low Pass", "LPF", 0.4f, ParamUnit::Hertz, 20.0f, 18000.0f, true, false, 0, false, false },
    { "lpq", "LP Reso", "LPQ", 0.3f, ParamUnit::Percent, 0.0f, 100.0f, false, false, 0, false, false },
    { "hpf", "High Pass", "HPF", 0.0f, ParamUnit::Hertz, 20.0f, 5000.0f, true, false, 0, false, false },
    { "env", "Env", "ENV", 0.5f, ParamUnit::Plain, 0.0f, 6.0f, false, false, 0, false, false },
    { "attk", "Attack", "ATTK", 0.0f, ParamUnit::Milliseconds, 0.1f, 2000.0f, true, false, 0, false, false },
    { "dec", "Decay", "DEC", 0.45f, ParamUnit::Milliseconds, 2.0f, 8000.0f, true, false, 0, false, false },
    { "vca", "VCA", "VCA", 0.0f, ParamUnit::Percent, 0.0f, 100.0f, false, false, 0, false, false },
    { "folw", "Follow", "FOLW", 1.0f, ParamUnit::Integer, 0.0f, 1.0f, false, false, 1, false, false },
};
} // namespace

const ParamLayout& NbSvf::layout()
{
    static const ParamLayout l = layoutOf (kSpecs);
    return l;
}

NbSvf::NbSvf()
    : NbFollow (layout(), { kLowPass, kEnv, kAttack, kDecay, kVca, kFollow })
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
    const float damping = 2.0f - 2.0f * p.fraction (kLowQ);
    const double highest = std::min (0.2 * rate, 20000.0);
    const double highCut = std::min (static_cast<double> (p.physical (kHighPass)), highest);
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
            const float b = std::tanh (g * v + l1);
            const float l = g * b + l2;
            l1 = b + g * v;
            l2 = l + g * b;
            return l;
        });
}
} // namespace tarvo
