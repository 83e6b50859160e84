#include "machines/neighbour/NbComp.h"

#include <algorithm>
#include <cmath>

namespace tarvo
{
namespace
{
constexpr double kHoldSeconds = 0.05;

enum : int { kThreshold, kRatio, kAttack, kRelease, kMakeup, kDuck, kMix };

const ParamSpec kSpecs[] = {
    { "thrs", "Threshold", "THRS", 0.6f, ParamUnit::Plain, -60.0f, 0.0f, false, false, 0, false, false },
    { "ratio", "Ratio", "RATIO", 0.46f, ParamUnit::Plain, 1.0f, 20.0f, true, false, 0, false, false },
    { "attk", "Attack", "ATTK", 0.5f, ParamUnit::Milliseconds, 0.1f, 100.0f, true, false, 0, false, false },
    { "rel", "Release", "REL", 0.45f, ParamUnit::Milliseconds, 10.0f, 2000.0f, true, false, 0, false, false },
    { "gain", "Makeup", "GAIN", 0.25f, ParamUnit::Plain, 0.0f, 24.0f, false, false, 0, false, false },
    { "duck", "Duck", "DUCK", 0.0f, ParamUnit::Plain, 0.0f, 48.0f, false, false, 0, false, false },
    { "mix", "Mix", "MIX", 1.0f, ParamUnit::Percent, 0.0f, 100.0f, false, false, 0, false, false },
};

float timeConstant (double seconds, double sampleRate) { return static_cast<float> (std::exp (-1.0 / (seconds * sampleRate))); }
} // namespace

const ParamLayout& NbComp::layout()
{
    static const ParamLayout l = layoutOf (kSpecs);
    return l;
}

NbComp::NbComp()
    : NbBase (layout(), kHoldSeconds)
{
}

void NbComp::reset()
{
    reduction = 0.0f;
    duck = 0.0f;
    clearActivity();
}

void NbComp::trigger (float velocity)
{
    duck = std::max (duck, clampUnit (velocity));
}

float NbComp::wantedReduction (float over, float slope)
{
    if (2.0f * over > 6.0f)
        return slope * over;
    if (2.0f * over > -6.0f)
        return slope * (over + 3.0f) * (over + 3.0f) / 12.0f;
    return 0.0f;
}

void NbComp::process (float* out, int n)
{
    if (! isActive())
        return;

    const float threshold = p.physical (kThreshold);
    const float slope = 1.0f - 1.0f / p.physical (kRatio);
    const float attack = timeConstant (p.seconds (kAttack), sampleRate);
    const float release = timeConstant (p.seconds (kRelease), sampleRate);
    const float makeup = p.physical (kMakeup);
    const float duckDepth = p.physical (kDuck);
    const float mix = p.fraction (kMix);

    for (int i = 0; i < n; ++i)
    {
        const float x = input (i);
        const float over = 20.0f * std::log10 (std::abs (x) + 1.0e-9f) - threshold;
        const float wanted = wantedReduction (over, slope);
        const float k = wanted > reduction ? attack : release;
        reduction = reduction * k + (1.0f - k) * wanted;
        duck *= release;
        const float gain = std::pow (10.0f, (makeup - reduction - duckDepth * duck) / 20.0f);
        const float y = (1.0f - mix) * x + mix * x * gain;
        out[i] += y;
        followActivity (std::abs (x) + std::abs (y));
    }
}
} // namespace tarvo
