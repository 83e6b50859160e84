#include "machines/modal/ModalBody.h"

#include "machines/Machine.h"
#include "machines/dsp/Envelope.h"

#include <algorithm>
#include <cmath>

namespace tarvo::modal
{

namespace
{
constexpr float kEndLevel = 1.0e-4f;
constexpr float kSilentBand = 1.0e-7f; // the strike band's states below which it has rung down
constexpr int kStrikeCheckPeriod = 512; // samples of a note between two checks of its strike

// Stops the strike below the end level and its band once it has rung down;
// whether either still sounds (else the modes ring on alone).
bool strikeSounds (dsp::NoiseClick& click, dsp::Svf& band)
{
    if (click.level < kEndLevel)
        click.level = 0.0f;
    if (click.level == 0.0f && std::abs (band.ic1) < kSilentBand && std::abs (band.ic2) < kSilentBand)
        band.clear();
    return click.level > 0.0f || band.ic1 != 0.0f || band.ic2 != 0.0f;
}
} // namespace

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
    struck = false;
    untilStrikeCheck = 0;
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
    untilStrikeCheck = 0;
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
    bool sounding = struck;
    int untilCheck = untilStrikeCheck;
    auto keep = [&] {
        bank = modes;
        strike = click;
        tone = band;
        envelope = level;
        struck = sounding;
        untilStrikeCheck = untilCheck;
    };

    for (int i = 0; i < n;)
    {
        // The strike is checked on the note's own grid, whatever the blocks.
        if (untilCheck == 0)
        {
            sounding = strikeSounds (click, band);
            untilCheck = kStrikeCheckPeriod;
        }
        const int runEnd = i + std::min (n - i, untilCheck);
        untilCheck -= runEnd - i;
        const bool excited = sounding;
        for (; i < runEnd; ++i)
        {
            const float excitation = excited ? band.tick (click.tick()).bp : 0.0f;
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
    }
    keep();
}

} // namespace tarvo::modal
