/*
 * Feeds the mean of two square waves to a resonant band-pass and fades the result with one
 * exponential envelope. trigger derives the increments, filter and decay from the parameters and
 * sampleRate, so prepare has to set the rate first. process runs until the envelope falls under
 * the threshold, then clears the voice.
 */
#include "machines/analog/AnMetal.h"

#include "machines/dsp/Envelope.h"
#include "machines/dsp/Oscillators.h"

#include <algorithm>
#include <cmath>

namespace tarvo
{
namespace
{
enum Param { kPitch, kRatio, kDecay, kQ };
} // namespace

AnMetal::AnMetal()
    : CatalogueMachine (5)
{
}

void AnMetal::prepare (double rate, int)
{
    sampleRate = rate;
    filter.sampleRate = rate;
    silence();
}

void AnMetal::reset() { silence(); }

void AnMetal::silence()
{
    active = false;
    envelope = 0.0f;
    phase1 = phase2 = 0.0f;
    filter.clear();
}

void AnMetal::trigger (float v)
{
    const float f1 = physical (kPitch);
    const float r = physical (kRatio);
    increment1 = static_cast<float> (f1 / sampleRate);
    increment2 = static_cast<float> (f1 * r / sampleRate);
    // Centre at the geometric mean of the two pitches: 400 Hz with a ratio of 2.25 gives 900 Hz
    // for the second square and 600 Hz here.
    filter.set (f1 * std::sqrt (r), std::max (0.5f, physical (kQ)));
    amplitudeCoefficient = dsp::c60 (physical (kDecay) / 1000.0f, sampleRate);
    velocity = clampUnit (v);
    envelope = 1.0f;
    active = true;
}

void AnMetal::process (float* out, int n)
{
    if (! active || n < 1)
        return;

    // Local copies: the output stores cannot alias them, so they stay in registers.
    float p1 = phase1, p2 = phase2, level = envelope;
    auto band = filter;
    // Captures by reference, so it stores the values reached at the moment it is called.
    auto keep = [&] {
        phase1 = p1;
        phase2 = p2;
        envelope = level;
        filter = band;
    };

    for (int i = 0; i < n; ++i)
    {
        const float x = 0.5f * (dsp::blepSquare (p1, increment1) + dsp::blepSquare (p2, increment2));
        out[i] += band.tick (x).bp * velocity * 0.55f * level;
        level *= amplitudeCoefficient;

        if (level < dsp::kEndThreshold)
        {
            keep();
            silence();
            return;
        }
    }
    keep();
}
} // namespace tarvo
