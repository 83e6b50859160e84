#include "machines/modal/ModalBody.h"

#include "machines/Machine.h"
#include "machines/dsp/Envelope.h"

namespace tarvo::modal
{

namespace
{
constexpr float kEndLevel = 1.0e-4f;
}

void Body::prepare (double rate)
{
    sampleRate = rate;
    bank.setSampleRate (rate);
    strike.prepare (rate);
    tone.sampleRate = rate;
    reset();
}

void Body::reset()
{
    active = false;
    for (float& gain : bank.gains)
        gain = 0.0f;
    silence();
}

void Body::silence()
{
    envelope = 0.0f;
    bank.clearStates();
    strike.clear();
    tone.clear();
}

void Body::start (const Strike& s)
{
    bank.set (s.pitch, s.ratios, s.tune, s.decaySeconds, s.damp, s.oddGain, true);
    strike.start (s.strikeSeconds, s.seed);
    tone.set (s.tone, s.toneQ);
    tone.clear();
    envelope = 1.0f;
    envelopeCoefficient = dsp::c60 (s.decaySeconds, sampleRate);
    velocity = clampUnit (s.velocity);
    active = true;
}

void Body::render (float* out, int n, float outputGain)
{
    if (! active || n < 1)
        return;

    for (int i = 0; i < n; ++i)
    {
        const float excitation = tone.tick (strike.tick()).bp;
        // The modes' Q already rings them down in the decay time: the envelope only times the end.
        out[i] += bank.process (excitation) * velocity * outputGain;
        envelope *= envelopeCoefficient;

        if (envelope < kEndLevel)
        {
            active = false;
            silence();
            return;
        }
    }
}

} // namespace tarvo::modal
