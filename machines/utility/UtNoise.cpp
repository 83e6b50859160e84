/*
 * Filters white noise and shapes it with a level that holds and then decays, adding the result to
 * the caller's buffer. trigger works out the coefficients from the rate given to prepare and
 * restarts the filter and envelope. process runs until the level has faded, then silences the
 * machine itself.
 */
#include "machines/utility/UtNoise.h"

#include "machines/analog/AnalogShapes.h"
#include "machines/dsp/Envelope.h"

namespace tarvo
{
namespace
{
enum Param { kDecay, kHold, kTone };
constexpr float kToneDamping = 1.0f / 0.707f; // Q 0.707
} // namespace

UtNoise::UtNoise()
    : CatalogueMachine (13)
{
}

void UtNoise::prepare (double rate, int)
{
    sampleRate = rate;
    tone.sampleRate = rate;
    // Zeroed here but not in reset, so a reset does not restart the count used for the note seeds.
    triggerCount = 0;
    silence();
}

void UtNoise::reset() { silence(); }

void UtNoise::silence()
{
    active = false;
    envelope = 0.0f;
    holdLeft = 0;
    tone.clear();
}

void UtNoise::trigger (float v)
{
    amplitudeCoefficient = dsp::c60 (physical (kDecay) / 1000.0f, sampleRate);
    // Cut down to whole samples: 10 ms at 48000 Hz gives 480.
    holdLeft = static_cast<std::int32_t> (sampleRate * physical (kHold) / 1000.0);
    tone.setDamping (physical (kTone), kToneDamping);
    // Drops the filter state of a note still sounding, which would otherwise leak into the new
    // one.
    tone.clear();
    noise = dsp::noteSeed (dsp::reseed::kUtNoise, triggerCount);
    gain = dsp::rateLoudness (sampleRate) * clampUnit (v);
    envelope = 1.0f;
    active = true;
}

void UtNoise::process (float* out, int n)
{
    if (! active || n < 1)
        return;

    for (int i = 0; i < n; ++i)
    {
        analog::holdThenDecay (holdLeft, envelope, amplitudeCoefficient);
        const float y = tone.tick (dsp::nextNoise (noise)).lp;
        out[i] += gain * 0.7f * y * envelope;

        if (holdLeft == 0 && envelope < dsp::kEndThreshold)
        {
            silence();
            return;
        }
    }
}
} // namespace tarvo
