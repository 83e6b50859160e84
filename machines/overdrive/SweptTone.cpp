/*
 * Generates a sine that glides from a bent start to its end frequency and passes it through the
 * drive. start() sets up a note, nextRun() renders ahead, and the caller applies amplitudeEnvelope
 * and steps it through decayed().
 */
#include "machines/overdrive/SweptTone.h"

#include "machines/dsp/Envelope.h"
#include "machines/dsp/Oscillators.h"

#include <cmath>

namespace tarvo::overdrive
{
void SweptTone::start (const CatalogueMachine& machine, double sampleRate)
{
    endFrequency = machine.physical (0);
    // The bend is in semitones: +12 on an end frequency of 50 Hz starts at 100 Hz, and 0 gives no
    // glide.
    startFrequency = endFrequency * std::pow (2.0f, machine.physical (1) / 12.0f);
    pitchCoefficient = dsp::cE (machine.physical (2) / 1000.0f, sampleRate);
    amplitudeCoefficient = dsp::c60 (machine.physical (3) / 1000.0f, sampleRate);
    drive.set (machine.normalised (4), machine.normalised (5));
    phase = 0.0f;
    pitchEnvelope = amplitudeEnvelope = 1.0f;
}

float SweptTone::stepPhase (double sampleRate)
{
    // The envelope scales only the distance to the end frequency, so the pitch settles there
    // rather than at zero.
    const float f = (startFrequency - endFrequency) * pitchEnvelope + endFrequency;
    pitchEnvelope *= pitchCoefficient;
    phase += f / sampleRate;
    if (phase >= 1.0f)
        phase -= std::floor (phase);
    return phase;
}

void SweptTone::nextRun (double sampleRate, float* out, int n)
{
    // A local copy steps the phases: the stores to out cannot alias it, so it stays in registers.
    SweptTone stepper = *this;
    for (int i = 0; i < n; ++i)
        out[i] = stepper.stepPhase (sampleRate);
    phase = stepper.phase;
    pitchEnvelope = stepper.pitchEnvelope;
    dsp::polySines (out, out, n);
    for (int i = 0; i < n; ++i)
        out[i] = drive (out[i]);
}

bool SweptTone::decayed()
{
    amplitudeEnvelope *= amplitudeCoefficient;
    return amplitudeEnvelope < dsp::kEndThreshold;
}

void SweptTone::clear()
{
    // Frequencies, coefficients and drive keep their values, because start() sets them all again.
    amplitudeEnvelope = pitchEnvelope = 0.0f;
    phase = 0.0f;
}
} // namespace tarvo::overdrive
