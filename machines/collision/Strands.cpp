/*
 * Turns a body signal into rattle: set spreads the strands' thresholds and tunes the resonator,
 * and process arms a strand above its threshold and fires it on the way back down. The rate must
 * be set before set, which derives the frequency limit and gain from it.
 */
#include "machines/collision/Strands.h"

#include "machines/grain/Resonator.h"

#include <algorithm>
#include <cmath>

namespace tarvo::collision
{
void Strands::set (float threshold, float spread, float frequency, std::uint32_t seed)
{
    const float s = std::clamp (spread, 0.0f, 1.0f);
    for (int k = 0; k < kStrands; ++k)
        thresholds[(size_t) k] = threshold * (1.0f + 0.38f * static_cast<float> (k) * s);

    const float sr = static_cast<float> (sampleRate);
    const float f = std::clamp (frequency, 200.0f, 0.45f * sr);
    grain::tuneRinging (resonator, f, 0.002f);
    gain = sr / f;
    rng = dsp::nonZeroSeed (seed);
}

float Strands::process (float x, float level)
{
    if (! (level > 0.0f))
        return 0.0f;

    const float a = std::abs (x);
    float impulse = 0.0f;
    for (size_t k = 0; k < (size_t) kStrands; ++k)
    {
        const float t = thresholds[k] * level;
        if (a > t)
        {
            armed[k] = true;
            peaks[k] = std::max (peaks[k], a);
            continue;
        }
        if (! armed[k])
            continue;

        armed[k] = false;
        // The overshoot relative to the level sets the strength: a peak of 0.3 over a threshold of
        // 0.2 at level 1 gives 0.3, and a third or more gives 1. It can be zero or negative if the
        // level rose while the strand was armed.
        const float r = (peaks[k] - t) / level;
        peaks[k] = 0.0f;
        if (r > 0.0f)
            impulse += (0.65f + 0.35f * std::abs (dsp::nextNoise (rng))) * std::min (3.0f * r, 1.0f);
    }
    return level * gain * 0.15915f * resonator.tick (impulse).bp;
}

void Strands::setSampleRate (double rate)
{
    sampleRate = rate;
    resonator.sampleRate = rate;
}

void Strands::clearStates()
{
    resonator.clear();
    peaks.fill (0.0f);
    armed.fill (false);
}
} // namespace tarvo::collision
