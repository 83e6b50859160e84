/*
 * Renders a struck body: a decaying noise burst is low-passed, excites the modal bank, and the
 * bank's output drives the strands, whose rattle is added to it. prepare must come first, as it
 * sets the rates, the bank gain and the sample counts of the peak window. trigger then tunes each
 * stage, and process runs them sample by sample until the envelope ends and calls reset.
 */
#include "machines/collision/CoBase.h"

#include "machines/collision/Ratios.h"
#include "machines/dsp/Envelope.h"

#include <algorithm>
#include <cmath>

namespace tarvo
{
// The ratios pointer is kept, not copied, and read at every trigger, so the table must outlive the
// machine.
CoBase::CoBase (int slot_, const float* ratios_, float baseBankGain_, bool rateScaling_, float rattleWeight_,
               float outputGain_)
    : CatalogueMachine (slot_),
      ratios (ratios_),
      baseBankGain (baseBankGain_),
      rateScaling (rateScaling_),
      rattleWeight (rattleWeight_),
      outputGain (outputGain_)
{
}

void CoBase::prepare (double rate, int)
{
    sampleRate = rate;
    bank.setSampleRate (rate);
    noiseFilter.sampleRate = rate;
    strands.setSampleRate (rate);
    bankGain = baseBankGain * (rateScaling ? dsp::rateLoudness (rate) : 1.0f);
    fiveMs = static_cast<int> (0.005 * rate);
    fortyFiveMs = static_cast<int> (0.045 * rate);
    // Restarts the note seeds' count; reset leaves it alone, so a note's end does not restart it.
    triggerCount = 0;
    reset();
}

void CoBase::reset()
{
    active = false;
    envelope = 0.0f;
    peak = 0.0f;
    counter = 0;
    noise.amplitude = 0.0f;
    bank.clear();
    noiseFilter.clear();
    strands.clearStates();
}

void CoBase::trigger (float v)
{
    const float pitch = physical (0);
    const float decayMs = physical (1);
    bank.set (pitch, ratios, 1.0f, decayMs / 1000.0f, values[2], 0.6f, true);

    const float hard = values[3];
    // Harder strokes are shorter and brighter: the burst time goes from 3.75 ms to 0.25 ms, the
    // cutoff below from 400 to 6400 Hz.
    const float burstMs = 3.5f * (1.0f - hard) + 0.25f;
    noise.factor = dsp::cE (burstMs * 0.001, sampleRate);
    noise.amplitude = 1.0f;
    // Copied before the first noteSeed call, so that the burst and the strands draw their seeds
    // from the same count.
    std::uint32_t count = triggerCount;
    noise.rng = dsp::noteSeed (dsp::reseed::kCo, triggerCount);

    noiseFilter.setDamping (400.0f + 6000.0f * hard, 1.4285715f);
    noiseFilter.clear();

    const float tension = values[4];
    strands.set (0.765f * tension * tension + 0.015f, values[5], physical (6),
                 dsp::noteSeed (dsp::reseed::kCoStrands, count));

    envelopeFactor = dsp::c60 (decayMs * 0.001, sampleRate);
    envelope = 1.0f;
    velocity = clampUnit (v);
    buzz = values[7];
    peak = 0.0f;
    counter = 0;
    active = true;
}

void CoBase::process (float* out, int n)
{
    if (! active)
        return;
    for (int i = 0; i < n; ++i)
    {
        float m = bank.process (noiseFilter.tick (noise.next()).lp) * bankGain * envelope;

        // The strands' reference is the body's peak between 5 and 45 ms after the stroke.
        const int c = counter;
        if (c < fortyFiveMs)
            ++counter;
        // At 48000 Hz fiveMs is 240, so the peak restarts at counter 239 and freezes after 2159.
        // Until the restart, the strands use the running peak since the stroke.
        if (c + 1 == fiveMs)
            peak = 0.0f;
        if (c < fortyFiveMs && std::abs (m) > peak)
            peak = std::abs (m);

        // Velocity is applied after the peak is measured, so soft strokes reach fewer strand
        // thresholds: at velocity 0.5 the body must swing twice as far.
        m *= velocity;
        out[i] += (strands.process (m, peak) * buzz * rattleWeight + m) * outputGain;

        envelope *= envelopeFactor;
        if (envelope < dsp::kEndThreshold)
        {
            reset();
            return;
        }
    }
}

CoSnare::CoSnare() : CoBase (35, modal::kMembrane, 17.314f, false, 0.8408f, 0.206f) {}

CoBuzz::CoBuzz() : CoBase (36, collision::kFreeBar, 14.76f, true, 0.4089f, 0.2612f) {}
} // namespace tarvo
