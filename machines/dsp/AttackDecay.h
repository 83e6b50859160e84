#pragma once

#include <cmath>

// The linear-attack, exponential-decay envelope of the synthesisers and the
// envelope-following filters.
namespace tarvo::dsp
{
struct AttackDecay
{
    float level = 0.0f;
    float target = 1.0f;
    float increment = 1.0f;
    float decay = 0.0f;
    bool attacking = false;

    // Attack increment per sample for an attack of the given seconds (a one-sample
    // attack when it lasts a sample or less).
    static float attackIncrement (double seconds, double sampleRate)
    {
        const double samples = seconds * sampleRate;
        return samples > 1.0 ? static_cast<float> (1.0 / samples) : 1.0f;
    }

    // Decay factor per sample falling 60 dB in the given seconds.
    static float decayFactor (double seconds, double sampleRate)
    {
        const double samples = seconds * sampleRate;
        return samples > 1.0 ? static_cast<float> (std::exp (-6.9077554 / samples)) : 0.0009999999f;
    }

    void clear() { *this = AttackDecay(); }

    // Starts an attack towards the target from the level where the envelope stands.
    void start (float peak, float attackStep, float decayStep)
    {
        target = peak;
        increment = attackStep;
        decay = decayStep;
        attacking = true;
    }

    void step()
    {
        if (attacking)
        {
            level += increment * target;
            if (level >= target)
            {
                level = target;
                attacking = false;
            }
        }
        else
        {
            level *= decay;
        }
    }
};
} // namespace tarvo::dsp
