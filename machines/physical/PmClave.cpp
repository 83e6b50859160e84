/*
 * Excites a resonant band-pass with a brief noise burst and fades its output with a decaying
 * envelope. trigger() tunes the filter and sizes the burst; process() feeds noise while the burst
 * lasts and silence afterwards, so the filter rings on. The state is kept in copies during a block
 * and written back on leaving the loop.
 */
#include "machines/physical/PmClave.h"

#include "machines/dsp/Envelope.h"
#include "machines/physical/Resonance.h"

#include <algorithm>
#include <cmath>

namespace tarvo
{
namespace
{
constexpr double kReferenceRate = 192000.0;
} // namespace

PmClave::PmClave()
    : CatalogueMachine (16)
{
}

void PmClave::prepare (double rate, int /*maxBlock*/)
{
    sampleRate = rate;
    filter.sampleRate = rate;
    triggerCount = 0;
    reset();
}

void PmClave::reset()
{
    active = false;
    envelope = 0.0f;
    burstLeft = 0;
    filter.clear();
}

void PmClave::trigger (float vel)
{
    const float q = physical::resonance (physical (1));
    inverseQ = 1.0f / q;
    filter.set (physical (0), q);
    filter.clear();

    const double clickSeconds = physical (3) / 1000.0f;
    // At least one sample of noise is fed, however short the click time; otherwise the filter
    // would have nothing to ring from.
    burstLeft = static_cast<std::int32_t> (std::max (1.0, sampleRate * clickSeconds));
    // The burst length at the reference rate sets the level, whatever the running rate: 1 ms
    // counts as 192 samples and gives about 0.072.
    noiseAmplitude = static_cast<float> (1.0 / std::sqrt (std::trunc (std::max (1.0, kReferenceRate * clickSeconds))));

    decayCoefficient = dsp::c60 (physical (2) / 1000.0f, sampleRate);
    noise = dsp::noteSeed (dsp::reseed::kPmClave, triggerCount);
    gain = dsp::rateLoudness (sampleRate) * clampUnit (vel);
    envelope = 1.0f;
    active = true;
}

void PmClave::process (float* out, int n)
{
    if (! active || n < 1)
        return;

    // Local copies: the output stores cannot alias them, so they stay in registers.
    auto resonator = filter;
    auto seed = noise;
    int left = burstLeft;
    float level = envelope;
    auto keep = [&] {
        filter = resonator;
        noise = seed;
        burstLeft = left;
        envelope = level;
    };

    for (int i = 0; i < n; ++i)
    {
        float e = 0.0f;
        if (left > 0)
        {
            --left;
            e = dsp::nextNoise (seed) * noiseAmplitude;
        }
        const float y = resonator.tick (e).bp;
        out[i] += y * gain * 269.0f * level * inverseQ;
        level *= decayCoefficient;

        if (level < dsp::kEndThreshold)
        {
            // reset() has to come second, or the finished note's state would return.
            keep();
            reset();
            return;
        }
    }
    keep();
}
} // namespace tarvo
