/*
 * Synthesises a clap from noise: evenly spaced, decaying bursts, joined at the last one by a tail
 * with its own decay, all through a resonant filter. A trigger turns the parameters into sample
 * counts and coefficients, which stay fixed for that note, so prepare must have set the sample
 * rate before. Processing adds to the buffer and carries envelopes, noise and position from block
 * to block until both envelopes have faded.
 */
#include "machines/analog/AnClap.h"

#include "machines/dsp/Envelope.h"

#include <algorithm>
#include <cmath>

namespace tarvo
{
namespace
{
enum Param { kBursts, kSpacing, kTail, kTone, kQ };
} // namespace

AnClap::AnClap()
    : CatalogueMachine (4)
{
}

void AnClap::prepare (double rate, int)
{
    sampleRate = rate;
    filter.sampleRate = rate;
    triggerCount = 0;
    silence();
}

void AnClap::reset() { silence(); }

void AnClap::silence()
{
    active = false;
    burstEnvelope = tailEnvelope = 0.0f;
    position = 0;
    filter.clear();
}

void AnClap::trigger (float v)
{
    bursts = roundHalfAway (3.0f + 2.0f * values[kBursts]);
    spacing = static_cast<std::int32_t> (physical (kSpacing) / 1000.0f * sampleRate);
    // Offset of the last burst: 4 bursts 480 samples apart give 1440.
    span = (bursts - 1) * spacing;
    burstCoefficient = dsp::cE (0.003, sampleRate);
    tailCoefficient = dsp::c60 (physical (kTail) / 1000.0f, sampleRate);
    filter.set (physical (kTone), std::max (0.5f, physical (kQ)));
    gain = dsp::rateLoudness (sampleRate) * clampUnit (v);
    noise = dsp::noteSeed (dsp::reseed::kAnClap, triggerCount);
    position = 0;
    burstEnvelope = tailEnvelope = 0.0f;
    active = true;
}

void AnClap::process (float* out, int n)
{
    if (! active || n < 1)
        return;

    // Local copies: the output stores cannot alias them, so they stay in registers.
    auto resonator = filter;
    auto seed = noise;
    float burst = burstEnvelope, tail = tailEnvelope;
    auto keep = [&] {
        filter = resonator;
        noise = seed;
        burstEnvelope = burst;
        tailEnvelope = tail;
    };

    for (int i = 0; i < n; ++i)
    {
        // Counted from the trigger, so bursts land on the same samples however the host splits
        // blocks.
        const std::int32_t p = position + i;
        // The spacing test must precede the modulo, which would otherwise divide by zero.
        if (p <= span && spacing > 0 && p % spacing == 0)
            burst = 1.0f;
        if (p == span)
            tail = 1.0f;

        const float x = dsp::nextNoise (seed) * (burst + 0.7f * tail);
        out[i] += resonator.tick (x).bp * gain * 1.8f;
        burst *= burstCoefficient;
        tail *= tailCoefficient;

        // Waiting for the span keeps a burst that fades early from ending the note before the
        // next.
        if (p >= span && burst < dsp::kEndThreshold && tail < dsp::kEndThreshold)
        {
            // Saves the noise state; silence must follow, or the saved envelopes and filter would
            // undo its clearing.
            keep();
            silence();
            return;
        }
    }
    keep();
    position += n;
}
} // namespace tarvo
