#include "machines/neighbour/NbComp.h"

#include <algorithm>
#include <cmath>

namespace tarvo
{
namespace
{
constexpr double kHoldSeconds = 0.05;

enum : int { kThreshold, kRatio, kAttack, kRelease, kMakeup, kDuck, kMix };

constexpr int kSlot = 48;

float timeConstant (double seconds, double sampleRate) { return static_cast<float> (std::exp (-1.0 / (seconds * sampleRate))); }
} // namespace

NbComp::NbComp()
    : NbBase (kSlot, kHoldSeconds)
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

    const float threshold = physical (kThreshold);
    const float slope = 1.0f - 1.0f / physical (kRatio);
    const float attack = timeConstant (seconds (kAttack), sampleRate);
    const float release = timeConstant (seconds (kRelease), sampleRate);
    const float makeup = physical (kMakeup);
    const float duckDepth = physical (kDuck);
    const float mix = fraction (kMix);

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
