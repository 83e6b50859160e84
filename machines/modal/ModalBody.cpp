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

    // Local copies: the output stores cannot alias them, so they stay in registers.
    Bank modes = bank;
    auto click = strike;
    auto band = tone;
    float level = envelope;
    auto keep = [&] {
        bank = modes;
        strike = click;
        tone = band;
        envelope = level;
    };

    for (int i = 0; i < n; ++i)
    {
        const float excitation = band.tick (click.tick()).bp;
        // The modes' Q already rings them down in the decay time: the envelope only times the end.
        out[i] += modes.process (excitation) * velocity * outputGain;
        level *= envelopeCoefficient;

        if (level < kEndLevel)
        {
            keep();
            active = false;
            silence();
            return;
        }
    }
    keep();
}

} // namespace tarvo::modal
