#include "machines/neighbour/NbFollow.h"

namespace tarvo
{
namespace
{
constexpr double kHoldSeconds = 0.05;
} // namespace

NbFollow::NbFollow (const ParamLayout& layout, Indices indices)
    : NbBase (layout, kHoldSeconds), index (indices)
{
}

void NbFollow::trigger (float velocity)
{
    envelope.start (clampUnit (velocity),
                    dsp::AttackDecay::attackIncrement (p.seconds (index.attack), sampleRate),
                    dsp::AttackDecay::decayFactor (p.seconds (index.decay), sampleRate));
}
} // namespace tarvo
