/*
 * Runs the envelope shared by the synthesisers built on it. The start functions set it going and
 * mark the machine active, and stepEnvelope clears that mark when the level runs out. prepare must
 * store the rate first, because the envelope steps are computed from it.
 */
#include "machines/synth/SyBase.h"

#include <algorithm>
#include <cmath>

namespace tarvo
{
SyBase::SyBase (int catalogueSlot)
    : CatalogueMachine (catalogueSlot, 192000.0)
{
}

void SyBase::prepare (double rate, int /*maxBlock*/)
{
    sampleRate = rate;
    reset();
}

void SyBase::silence()
{
    envelope.clear();
    active = false;
}

void SyBase::startEnvelope (float attackStep, float decayStep)
{
    envelope.start (1.0f, attackStep, decayStep);
    active = true;
}

void SyBase::startEnvelopeFrom (int attackIndex, int decayIndex)
{
    startEnvelope (dsp::AttackDecay::attackIncrement (seconds (attackIndex), sampleRate),
                   dsp::AttackDecay::decayFactor (seconds (decayIndex), sampleRate));
}

void SyBase::startEnvelopeFixed (double attackSeconds, int decayIndex)
{
    // The constant below is ln(0.001), so the level falls by 60 dB over decaySamples. The minimum
    // of one sample prevents a division by zero.
    const double decaySamples = std::max (seconds (decayIndex) * sampleRate, 1.0);
    startEnvelope (static_cast<float> (1.0 / std::max (attackSeconds * sampleRate, 1.0)),
                   static_cast<float> (std::exp (-6.9077554 / decaySamples)));
}
} // namespace tarvo
