/*
 * Starts the shared attack-decay envelope at the clamped velocity; attack and decay times become
 * per-sample coefficients here, so a parameter change waits for the next trig.
 */
#include "machines/neighbour/NbFollow.h"

namespace tarvo
{
namespace
{
constexpr double kHoldSeconds = 0.05;
} // namespace

NbFollow::NbFollow (int catalogueSlot, Indices indices)
    : NbBase (catalogueSlot, kHoldSeconds), index (indices)
{
}

void NbFollow::trigger (float velocity)
{
    envelope.start (clampUnit (velocity),
                    dsp::AttackDecay::attackIncrement (seconds (index.attack), sampleRate),
                    dsp::AttackDecay::decayFactor (seconds (index.decay), sampleRate));
}
} // namespace tarvo
