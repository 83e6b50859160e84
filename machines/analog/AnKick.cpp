#include "machines/analog/AnKick.h"

#include "machines/dsp/Envelope.h"

#include <algorithm>
#include <cmath>

namespace tarvo
{
namespace
{
enum Param { kPitch, kBend, kBendTime, kDecay, kHold, kClick, kMorph };
constexpr float kClickHz = 4000.0f;
} // namespace

AnKick::AnKick()
    : CatalogueMachine (0)
{
    clickIncrement = static_cast<float> (kClickHz / sampleRate);
}

void AnKick::prepare (double rate, int)
{
    sampleRate = rate;
    clickIncrement = static_cast<float> (kClickHz / rate);
    silence();
}

void AnKick::reset() { silence(); }

void AnKick::silence()
{
    active = false;
    holdLeft = 0;
    amplitudeEnvelope = clickAmplitude = clickPhase = 0.0f;
    body.clear();
}

void AnKick::trigger (float v)
{
    body.start (physical (kPitch), physical (kBend), dsp::cE (physical (kBendTime) / 1000.0f, sampleRate));
    amplitudeCoefficient = dsp::c60 (physical (kDecay) / 1000.0f, sampleRate);
    clickCoefficient = dsp::cE (0.0015, sampleRate);
    holdLeft = static_cast<std::int32_t> (sampleRate * physical (kHold) / 1000.0);
    morph = values[kMorph];
    clickAmplitude = values[kClick];
    velocity = v < 0.0f ? 0.0f : std::min (1.0f, v);
    clickPhase = 0.0f;
    amplitudeEnvelope = 1.0f;
    active = true;
}

void AnKick::process (float* out, int n)
{
    if (! active || n < 1)
        return;

    for (int i = 0; i < n; ++i)
    {
        const float phase = body.next (sampleRate);
        const float s = std::sin (analog::kTwoPi * phase);
        // No morph adds a zero to the sine, and a click that has decayed to
        // zero adds a zero to the sum: both are skipped.
        float shape = morph != 0.0f ? s + morph * (analog::triangle (phase) - s) : s;

        analog::holdThenDecay (holdLeft, amplitudeEnvelope, amplitudeCoefficient);
        shape *= amplitudeEnvelope;

        float click = 0.0f;
        if (clickAmplitude != 0.0f)
        {
            analog::advance (clickPhase, clickIncrement);
            click = std::sin (analog::kTwoPi * clickPhase) * clickAmplitude;
            clickAmplitude *= clickCoefficient;
        }

        out[i] += (shape + click) * velocity;

        if (holdLeft == 0 && amplitudeEnvelope < dsp::kEndThreshold)
        {
            silence();
            return;
        }
    }
}
} // namespace tarvo
