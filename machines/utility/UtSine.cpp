#include "machines/utility/UtSine.h"

#include "machines/dsp/Envelope.h"
#include "machines/dsp/Oscillators.h"

#include <cmath>

namespace tarvo
{
namespace
{
enum Param { kPitch, kBend, kBendTime, kDecay, kHold };
} // namespace

UtSine::UtSine()
    : CatalogueMachine (12)
{
}

void UtSine::prepare (double rate, int)
{
    sampleRate = rate;
    silence();
}

void UtSine::reset() { silence(); }

void UtSine::silence()
{
    active = false;
    amplitudeEnvelope = 0.0f;
    sweep.clear();
    holdLeft = 0;
}

void UtSine::trigger (float v)
{
    sweep.start (physical (kPitch), physical (kBend), dsp::cE (physical (kBendTime) / 1000.0f, sampleRate));
    amplitudeCoefficient = dsp::c60 (physical (kDecay) / 1000.0f, sampleRate);
    holdLeft = static_cast<std::int32_t> (sampleRate * physical (kHold) / 1000.0);
    velocity = clampUnit (v);
    amplitudeEnvelope = 1.0f;
    active = true;
}

void UtSine::process (float* out, int n)
{
    if (! active || n < 1)
        return;

    for (int i = 0; i < n; ++i)
    {
        const float phase = sweep.next (sampleRate);
        analog::holdThenDecay (holdLeft, amplitudeEnvelope, amplitudeCoefficient);

        out[i] += dsp::polySine (phase) * velocity * 0.55f * amplitudeEnvelope;

        if (holdLeft == 0 && amplitudeEnvelope < dsp::kEndThreshold)
        {
            silence();
            return;
        }
    }
}
} // namespace tarvo
