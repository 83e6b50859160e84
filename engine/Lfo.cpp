/*
 * Turns a phase that climbs from 0 to 1 into a gain multiplier, one value per call of next(). Both
 * next() and holdAtHit() go through stepFrom: the first advances the live state, the second works
 * on copies. prepare must come before configure, which divides by the sample rate.
 */
#include "engine/Lfo.h"

#include "machines/dsp/Noise.h"

#include <algorithm>
#include <cmath>

namespace tarvo::dsp
{
void Lfo::prepare (double rate)
{
    sampleRate = rate;
    phase = 0.0f;
    smoothed = 0.0f;
    smoothing = static_cast<float> (1.0 - std::exp (-1.0 / (0.001 * rate)));
}

void Lfo::seed (std::uint32_t seedValue)
{
    randomState = seedValue;
    random = nextNoise (randomState);
}

void Lfo::configure (float speed, float depth127, float mix127, int firstShape, int secondShape, int updateMode)
{
    const float h = speed / 127.0f;
    // The range is exponential: speed 0 gives 0.05 Hz, 63.5 gives 1 Hz and 127 gives 20 Hz.
    const double hertz = h < 0.0f ? 0.05 : 0.05 * std::pow (400.0, std::min (h, 1.0f));
    increment = static_cast<float> (hertz / sampleRate);
    depth = std::clamp (depth127 / 127.0f, 0.0f, 1.0f);
    mix = std::clamp (mix127 / 127.0f, 0.0f, 1.0f);
    shape1 = firstShape;
    shape2 = secondShape;
    mode = updateMode;
}

float Lfo::shapeAt (int shape, float p, float randomLevel)
{
    switch (shape)
    {
        case kSaw: return 2.0f * p - 1.0f;
        case kSqr: return p < 0.5f ? 1.0f : -1.0f;
        case kLin: return 1.0f - 2.0f * p;
        case kExp: return 2.0f * std::exp (-5.0f * p) - 1.0f;
        case kRnd: return randomLevel;
        default: break;
    }

    if (p < 0.25f)
        return 4.0f * p;
    return p < 0.75f ? 2.0f - 4.0f * p : 4.0f * p - 4.0f;
}

float Lfo::next()
{
    // At zero depth the phase stands still and a pending retrigger stays set.
    if (depth <= 0.0f)
        return 1.0f;

    if (retrigger)
    {
        retrigger = false;
        if (mode == kTrig)
            phase = 0.0f;
        else if (mode == kHold)
            holdCapture = true;
    }

    float value = stepFrom (phase, random, randomState, smoothed);

    if (mode == kHold)
    {
        if (holdCapture)
        {
            held = value;
            holdCapture = false;
        }
        else
        {
            value = held;
        }
    }

    output = value;
    return value;
}

void Lfo::holdAtHit()
{
    if (mode != kHold || depth <= 0.0f || ! retrigger)
        return;
    // Clearing the flag keeps next() from capturing again, and the copies leave the phase for
    // next() to advance.
    retrigger = false;
    float atPhase = phase, level = random, wave = smoothed;
    std::uint32_t state = randomState;
    held = output = stepFrom (atPhase, level, state, wave);
}

float Lfo::stepFrom (float& atPhase, float& randomLevel, std::uint32_t& state, float& smoothedWave) const
{
    atPhase += increment;
    if (atPhase >= 1.0f)
    {
        atPhase -= std::floor (atPhase);
        randomLevel = nextNoise (state);
    }

    const float wave = shapeAt (shape2, atPhase, randomLevel) * mix + shapeAt (shape1, atPhase, randomLevel) * (1.0f - mix);
    smoothedWave += (wave - smoothedWave) * smoothing;
    // Maps a wave of -1..1 to 1 - depth..1: at depth 0.5, a wave of -1 gives 0.5 and 0 gives 0.75.
    return depth * (smoothedWave - 1.0f) * 0.5f + 1.0f;
}
} // namespace tarvo::dsp
