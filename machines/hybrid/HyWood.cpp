/*
 * Renders a struck note, with an optional second strike, by adding it to the output buffer.
 * trigger reads the parameters, strikes at full level and sets a sample countdown; process runs
 * that countdown and strikes again from inside its loop. Both strikes share one envelope, one
 * phase and one noise tick, so the second replaces whatever is left of the first.
 */
#include "machines/hybrid/HyWood.h"

#include "machines/dsp/Envelope.h"
#include "machines/dsp/Noise.h"
#include "machines/dsp/Oscillators.h"

#include <algorithm>
#include <cmath>

namespace tarvo
{

namespace
{
// Catalogue rows.
constexpr int kHyWoodSlot = 30;
enum Param { Pitch, Decay, Harm, Nois, Dual, DTime };

constexpr float kTickSeconds = 0.003f;
constexpr float kEndLevel = 1.0e-4f;
} // namespace

HyWood::HyWood() : CatalogueMachine (kHyWoodSlot) {}

void HyWood::prepare (double rate, int)
{
    sampleRate = rate;
    tick.prepare (rate);
    triggerCounter = 0;
    reset();
}

void HyWood::reset()
{
    active = false;
    secondHitDone = true;
    silence();
}

void HyWood::silence()
{
    envelope = 0.0f;
    phase = 0.0f;
    tick.clear();
}

// Starts a hit at the given level: phase 0 and a freshly seeded noise tick.
void HyWood::strike (float level)
{
    envelope = level;
    phase = 0.0f;
    tick.start (kTickSeconds, dsp::noteSeed (dsp::reseed::kHyWood, triggerCounter));
}

void HyWood::trigger (float vel)
{
    frequency = physical (Pitch);
    shaper.setAmount (values[Harm]);
    decayCoefficient = dsp::c60 (physical (Decay) * 0.001f, sampleRate);
    noiseLevel = values[Nois];
    strike (1.0f);
    secondHitLevel = values[Dual];

    if (secondHitLevel > 0.0f)
    {
        const double delaySamples = (double) physical (DTime) * 0.001 * sampleRate;
        // Held to at least 1 because the countdown in process fires when it finds 1: a zero would
        // be stepped past and the second hit lost. A 10 ms delay at 48 kHz gives 480.
        samplesToSecondHit = std::max (1, (int32_t) std::lround (delaySamples));
        secondHitDone = false;
    }
    else
    {
        samplesToSecondHit = 0;
        secondHitDone = true;
    }

    velocity = clampUnit (vel);
    active = true;
}

void HyWood::process (float* out, int n)
{
    if (! active || n < 1)
        return;

    const float increment = (float) (frequency / sampleRate);

    for (int i = 0; i < n; ++i)
    {
        if (! secondHitDone && samplesToSecondHit-- == 1)
        {
            strike (secondHitLevel);
            secondHitDone = true;
        }

        phase += increment;
        if (phase >= 1.0f)
            phase -= 1.0f;

        float y = shaper.shape (dsp::polySine (phase)) * envelope;
        if (noiseLevel > 0.0f)
            y += noiseLevel * tick.tick() * 0.7f * envelope;

        out[i] += velocity * 0.576f * y;
        envelope *= decayCoefficient;

        // While a second hit is pending the note stays active even below the end level, since
        // stopping here would drop that hit.
        if (secondHitDone && envelope < kEndLevel)
        {
            active = false;
            silence();
            return;
        }
    }
}

} // namespace tarvo
