#pragma once

#include "machines/CatalogueMachine.h"
#include "machines/dsp/Noise.h"
#include "machines/modal/ModalBank.h"

#include <cstdint>

namespace tarvo
{
// A modal body driven by a bow through a friction law, over one stroke (cuica, bowed bowl).
class FrBase : public CatalogueMachine
{
public:
    void prepare (double sampleRate, int maxBlock) override;
    void reset() override;
    void trigger (float velocity) override;
    void process (float* out, int n) override;

protected:
    // ratios: the five mode ratios of the body.
    FrBase (int slot, const float* ratios, bool bendMode, float outputGain);

private:
    void retune (float frequency, bool clear);
    float strokeLevel();
    float roughnessFactor();
    static float friction (float relativeVelocity);

    const float* const ratios;
    const bool bendMode;
    const float outputGain;

    modal::Bank bank;
    std::uint32_t rng = dsp::kNoiseSeed;
    float bowSpeed = 2.0f;
    float roughness = 0.0f;
    float roughnessNoise = 0.0f;
    float roughnessCoefficient = 0.0f;
    float rateFactor = 1.0f;
    float strokePhase = 1.0f;
    float strokeIncrement = 1.0f;
    float attackFraction = 0.1f;
    float fundamental = 200.0f;
    float decaySeconds = 0.5f;
    float damping = 0.4f;
    float blend = 1.0f;
    float bend = 0.0f;
    float force = 0.0f;
    float velocity = 0.0f;
    float peak = 0.0f;
    // The smoothed output less the bow's speed: slip = slip keep + offset + smoothing y.
    float slip = 0.0f;
    float smoothing = 1.0f;
    float slipKeep = 0.0f;
    float slipOffset = 0.0f;
    float pendingStrike = 0.0f;
    int updateInterval = 64;
    int updateCountdown = 0;
    std::uint32_t triggerCount = 0;
};

// "fr_cuica": a membrane rubbed from inside; its eighth parameter bends the pitch over the stroke.
class FrCuica final : public FrBase
{
public:
    FrCuica();
};

// "fr_bowl": a bowed plate; its eighth parameter blends harmonic and plate ratios.
class FrBowl final : public FrBase
{
public:
    FrBowl();
};
} // namespace tarvo
