/*
 * Plays a pitch-gliding sine with a noise click, added to out. trigger() works out the glide, hold
 * and decay from the parameters and the prepared sample rate; process() then moves the pitch,
 * phase and envelope sample by sample and calls reset() once the envelope falls below the end
 * threshold.
 */
#include "machines/physical/PmTom.h"

#include "machines/dsp/Envelope.h"
#include "machines/dsp/Oscillators.h"

#include <cmath>

namespace tarvo
{
PmTom::PmTom()
    : CatalogueMachine (20)
{
}

void PmTom::prepare (double rate, int /*maxBlock*/)
{
    sampleRate = rate;
    click.prepare (rate);
    triggerCount = 0;
    reset();
}

void PmTom::reset()
{
    active = false;
    envelope = bendEnvelope = 0.0f;
    phase = 0.0f;
    holdLeft = 0;
    click.clear();
}

void PmTom::trigger (float vel)
{
    endFrequency = physical (0);
    // The bend is in semitones above the end pitch: 12 over 100 Hz starts at 200 Hz.
    startFrequency = endFrequency * std::pow (2.0f, physical (1) / 12.0f);
    bendEnvelope = 1.0f;
    bendCoefficient = dsp::cE (physical (2) / 1000.0f, sampleRate);
    decayCoefficient = dsp::c60 (physical (4) / 1000.0f, sampleRate);
    holdLeft = static_cast<std::int32_t> (physical (3) / 1000.0f * sampleRate);
    stick = values[5];
    click.start (physical (6) / 1000.0f, dsp::noteSeed (dsp::reseed::kPmTom, triggerCount));
    velocity = clampUnit (vel);
    phase = 0.0f;
    envelope = 1.0f;
    active = true;
}

void PmTom::process (float* out, int n)
{
    if (! active || n < 1)
        return;

    for (int i = 0; i < n; ++i)
    {
        const float f = endFrequency + (startFrequency - endFrequency) * bendEnvelope;
        bendEnvelope *= bendCoefficient;
        phase += f / sampleRate;
        if (phase >= 1.0f)
            phase -= 1.0f;
        const float s = dsp::polySine (phase);
        const float e = click.tick();
        out[i] += velocity * 0.97f * (s * envelope + 0.6f * stick * e);

        // The envelope stays at 1 through the hold while the bend keeps running; 50 ms at 48 kHz
        // is 2400 samples.
        if (holdLeft > 0)
            --holdLeft;
        else
            envelope *= decayCoefficient;

        if (holdLeft == 0 && envelope < dsp::kEndThreshold)
        {
            reset();
            return;
        }
    }
}
} // namespace tarvo
