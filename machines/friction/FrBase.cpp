#include "machines/friction/FrBase.h"

#include "machines/dsp/Envelope.h"

#include <algorithm>
#include <cmath>

namespace tarvo
{
namespace
{
constexpr float kEvenWeight = 0.7f;
constexpr float kPeakRelease = 0.99995f;
} // namespace

FrBase::FrBase (int slot_, const float* ratios_, bool bendMode_, float outputGain_)
    : CatalogueMachine (slot_), ratios (ratios_), bendMode (bendMode_), outputGain (outputGain_)
{
}

void FrBase::prepare (double rate, int)
{
    sampleRate = rate;
    bank.setSampleRate (rate);
    roughnessCoefficient = static_cast<float> (1.0 - std::exp (-9424.778 / rate)); // one pole at 1500 Hz
    rateFactor = dsp::rateLoudness (rate);
    updateInterval = std::max (static_cast<int> (rate / 3000.0), 1);
    triggerCount = 0;
    reset();
}

void FrBase::reset()
{
    active = false;
    slip = peak = 0.0f;
    updateCountdown = 0;
    pendingStrike = 0.0f;
    bank.clear();
    roughnessNoise = 0.0f;
}

void FrBase::trigger (float v)
{
    rng = dsp::noteSeed (dsp::reseed::kFr, triggerCount);

    fundamental = physical (0);
    decaySeconds = physical (1) / 1000.0f;
    damping = values[5];
    blend = bendMode ? 1.0f : values[7];
    bend = bendMode ? physical (7) : 0.0f;

    velocity = clampUnit (v);
    const float strokeMs = physical (6);

    const float drive = std::clamp ((decaySeconds / 6.9078f) / (strokeMs * 0.001f * 0.08f), 1.0f, 6.0f);
    force = velocity * values[2] * 60.0f * drive * 6.9078f
            / (1.9f * 0.0032724927f * decaySeconds * static_cast<float> (sampleRate));

    bowSpeed = (0.35f + 0.65f * velocity) * (0.9f + values[3]);
    roughness = 0.9f * values[4] * rateFactor;

    const float strokeSamples = std::max (0.001f * strokeMs * static_cast<float> (sampleRate), 16.0f);
    strokeIncrement = 1.0f / strokeSamples;
    attackFraction = std::min (std::max (8.0f / (strokeMs + 8.0f), 4.0f * strokeIncrement), 0.35f);
    strokePhase = 0.0f;

    retune (fundamental, true);

    const float sr = static_cast<float> (sampleRate);
    smoothing = 1.0f - std::exp (-15.707964f * fundamental / sr); // one pole at 2.5 x the fundamental
    slipKeep = 1.0f - smoothing;
    slipOffset = -smoothing * bowSpeed;
    pendingStrike = velocity * 0.03f * fundamental / (0.0010416667f * sr);
    slip = -bowSpeed; // the smoothed output starts at 0
    peak = 0.0f;
    updateCountdown = 0;
    active = true;
}

void FrBase::retune (float frequency, bool clear)
{
    bank.set (frequency, ratios, blend, decaySeconds, damping, kEvenWeight, clear);
}

float FrBase::strokeLevel()
{
    const float p = strokePhase;
    if (p >= 1.0f)
        return 0.0f;
    strokePhase += strokeIncrement;
    if (p < attackFraction)
        return p / attackFraction;
    const float fall = 1.0f - (p - attackFraction) / (1.0f - attackFraction);
    return fall * fall;
}

// The roughness of the bow: a factor of the friction force, from low-passed noise.
float FrBase::roughnessFactor()
{
    if (roughness <= 0.0f)
        return 1.0f;
    roughnessNoise += (dsp::nextNoise (rng) - roughnessNoise) * roughnessCoefficient;
    return std::max (1.0f + roughness * roughnessNoise, 0.1f);
}

// The friction law at a relative velocity, before the roughness.
float FrBase::friction (float dv)
{
    const float q = dv * dv + 1.0f;
    return 0.3f * dv / (std::abs (dv) + 1.0f) + 1.6f * dv / (q * q);
}

void FrBase::process (float* out, int n)
{
    if (! active)
        return;
    for (int i = 0; i < n; ++i)
    {
        if (std::abs (bend) > 0.0f)
        {
            // The pitch glides by the bend over the stroke, updated 3000 times a second.
            if (updateCountdown-- <= 1)
            {
                updateCountdown = updateInterval;
                retune (fundamental * std::exp2 (bend * strokePhase / 12.0f), false);
            }
        }

        // Everything but the friction law is scaled before the output comes
        // back: the loop runs as fast as the chain from one output to the next.
        const float push = strokeLevel() * force * roughnessFactor();
        const float strike = pendingStrike;
        pendingStrike = 0.0f;

        // The bank's output less the part its input adds is ready before the
        // friction law: only that part waits for it.
        const float rest = bank.rest();
        const float x = strike - push * friction (slip);
        const float y = rest + bank.inputWeight * x;
        bank.advance (x);
        slip = (slip * slipKeep + slipOffset) + smoothing * y;
        out[i] += y * outputGain;

        const float level = std::abs (y * outputGain);
        dsp::followPeak (peak, level, kPeakRelease);
        if (strokePhase >= 1.0f && peak < dsp::kEndThreshold)
        {
            reset();
            return;
        }
    }
}

FrCuica::FrCuica() : FrBase (37, modal::kMembrane, true, 0.1899f) {}

FrBowl::FrBowl() : FrBase (38, modal::kPlate, false, 0.4508f) {}
} // namespace tarvo
