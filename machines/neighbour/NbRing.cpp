/*
 * Shapes the input with an attack-hold-decay envelope and multiplies it by a sine whose pitch the
 * same envelope bends. trigger() only sets the target and the stage; process() then steps the
 * envelope, the phase and the mix for each sample. While the stage is not Idle the envelope keeps
 * running, even over silent input.
 */
#include "machines/neighbour/NbRing.h"

#include "machines/dsp/Oscillators.h"

#include <algorithm>
#include <cmath>

namespace tarvo
{
namespace
{
constexpr double kHoldSeconds = 0.05;
constexpr float kEndLevel = 1.0e-5f;

enum : int { kAttack, kHold, kDecay, kDepth, kFrequency, kRing, kBend, kMix };

constexpr int kSlot = 47;
} // namespace

NbRing::NbRing()
    : NbBase (kSlot, kHoldSeconds)
{
}

void NbRing::reset()
{
    level = 0.0f;
    phase = 0.0;
    stage = Idle;
    holdCounter = 0;
    clearActivity();
}

void NbRing::trigger (float velocity)
{
    velocityTarget = clampUnit (velocity);
    // The level is not cleared, so a new trig rises from wherever the last one left it.
    stage = Attack;
    rearm();
}

void NbRing::stepEnvelope (const Coefficients& c)
{
    switch (stage)
    {
        case Attack:
            // Scaling by velocity makes a rise from zero take the same time at any velocity; a
            // level already above the target drops to it at once.
            level += c.attackStep * velocityTarget;
            if (level >= velocityTarget)
            {
                level = velocityTarget;
                holdCounter = c.holdSamples;
                stage = Hold;
            }
            break;
        case Hold:
            // A count of 3 holds for three steps; a count of 0 still takes one.
            if (holdCounter-- <= 1)
                stage = Decay;
            break;
        case Decay:
            level *= c.decay;
            if (level < kEndLevel)
            {
                level = 0.0f;
                stage = Idle;
            }
            break;
        default:
            break;
    }
}

void NbRing::process (float* out, int n)
{
    if (! isActive())
        return;

    const double attack = std::max (seconds (kAttack), 1.0e-4);
    // The decay constant is the logarithm of 0.001, so the level falls to a thousandth over the
    // decay time.
    const Coefficients c { static_cast<float> (1.0 / (attack * sampleRate)),
                           static_cast<float> (std::exp (-6.9077554 / (seconds (kDecay) * sampleRate))),
                           static_cast<int> (seconds (kHold) * sampleRate) };
    const float depth = fraction (kDepth);
    const float ring = fraction (kRing);
    const float mix = fraction (kMix);
    const double frequency = static_cast<double> (physical (kFrequency)) / sampleRate;
    const float bend = physical (kBend);

    armed = false;
    for (int i = 0; i < n; ++i)
    {
        const float x = input (i);
        // Asleep (no hold, no envelope) until a sample of signal, as renderAwake.
        if (countdown <= 0 && stage == Idle && std::abs (x) <= kSignalThreshold)
            continue;
        stepEnvelope (c);
        // The bend is in semitones: 12 at level 1 doubles the frequency, and the pitch returns as
        // the level falls.
        phase += std::exp2 (static_cast<double> (bend * level) / 12.0) * frequency;
        if (phase >= 1.0)
            phase -= std::floor (phase);
        // With ring at 0 the carrier is a constant 1; at 1 it is the bare sine.
        const float carrier = ring * dsp::polySine (static_cast<float> (phase)) + 1.0f - ring;
        const float y = (1.0f - mix) * x + mix * x * (depth * level + 1.0f - depth) * carrier;
        out[i] += y;
        followActivity (std::abs (x) + std::abs (y));
    }
}
} // namespace tarvo
