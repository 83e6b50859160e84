/*
 * Turns random clicks into short pitched grains: set tunes the resonators and derives spacing and
 * level, then next counts down sample by sample and strikes one resonator when the count runs out,
 * while the others ring on. The sample rate has to be in place before set.
 */
#include "machines/grain/Cloud.h"

#include "machines/grain/Resonator.h"

#include <algorithm>
#include <cmath>

namespace tarvo::grain
{
namespace
{
// Octave offsets of the resonators at full spread.
constexpr float kOffsets[Cloud::kMaxResonators] = { -0.5f, -0.17f, 0.19f, 0.44f };
} // namespace

void Cloud::set (float rate, float grainMs, float centre, float spread, float newJitter, int resonatorCount)
{
    const float perSecond = std::max (rate, 1.0f);
    const float sr = static_cast<float> (sampleRate);
    count = std::clamp (resonatorCount, 1, kMaxResonators);
    meanInterval = sr / perSecond;
    jitter = std::clamp (newJitter, 0.0f, 1.0f);
    const float m = std::clamp (spread, 0.0f, 1.0f);
    const float seconds = std::max (grainMs * 0.001f, 0.0001f);

    for (int k = 0; k < kMaxResonators; ++k)
    {
        if (k >= count)
        {
            gains[(size_t) k] = 0.0f;
            continue;
        }
        const float f = std::clamp (centre * std::exp2 (kOffsets[k] * m), 20.0f, 0.45f * sr);
        tuneRinging (resonators[(size_t) k], f, seconds);
        gains[(size_t) k] = sr / f;
    }
    // Evens out the loudness as grains overlap: 100 grains a second of 40 ms overlap fourfold,
    // which halves the level. The floor of 0.12 limits the boost of sparse clouds.
    level = 0.15915f / std::sqrt (std::max (perSecond * seconds, 0.12f));
}

float Cloud::next()
{
    float inputs[kMaxResonators] = {};
    if (countdown <= 0.0f)
    {
        const float amplitude = 0.75f + 0.25f * dsp::nextNoise (rng);
        const int voice = static_cast<int> (static_cast<float> (count) * (0.5f + 0.5f * dsp::nextNoise (rng)));
        // The clamp catches a noise value of exactly 1, which would give an index of count.
        inputs[std::clamp (voice, 0, count - 1)] = amplitude;
        const float spacing = meanInterval * (1.0f + 0.9f * jitter * dsp::nextNoise (rng));
        // The fraction left over carries on: -0.4 plus a spacing of 100 leaves 98.6 after this
        // sample. The maximum allows one grain per sample at most.
        countdown = std::max (1.0f, countdown + spacing) - 1.0f;
    }
    else
    {
        countdown -= 1.0f;
    }

    float sum = 0.0f;
    for (int k = 0; k < count; ++k)
        sum += gains[(size_t) k] * resonators[(size_t) k].tick (inputs[k]).bp;
    return level * sum;
}

void Cloud::setSampleRate (double rate)
{
    sampleRate = rate;
    for (auto& r : resonators)
        r.sampleRate = rate;
}

void Cloud::clearStates()
{
    for (auto& r : resonators)
        r.clear();
    countdown = 0.0f;
}
} // namespace tarvo::grain
