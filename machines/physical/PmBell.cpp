/*
 * Averages two squares, runs them through a resonant band-pass and blends the raw and filtered
 * sounds under one decaying envelope. trigger() fixes the tuning and levels of the note. process()
 * works on copies of the phases, envelope and filter, and its keep lambda writes them back on
 * leaving the sample loop.
 */
#include "machines/physical/PmBell.h"

#include "machines/dsp/Envelope.h"
#include "machines/dsp/Oscillators.h"
#include "machines/physical/Resonance.h"

namespace tarvo
{
PmBell::PmBell()
    : CatalogueMachine (15)
{
}

void PmBell::prepare (double rate, int /*maxBlock*/)
{
    sampleRate = rate;
    tone.sampleRate = rate;
    reset();
}

void PmBell::reset()
{
    active = false;
    envelope = 0.0f;
    phase1 = phase2 = 0.0f;
    tone.clear();
}

void PmBell::trigger (float vel)
{
    const float f = physical (0);
    const float ratio = physical (1);
    increment1 = static_cast<float> (f / sampleRate);
    increment2 = static_cast<float> (f * ratio / sampleRate);
    q = physical::resonance (physical (3));
    inverseQ = 1.0f / q;
    tone.set (physical (2), q);
    // Starts the note with no ringing left from the one before.
    tone.clear();
    decayCoefficient = dsp::c60 (physical (4) / 1000.0f, sampleRate);
    snap = values[5];
    velocity = clampUnit (vel);
    envelope = 1.0f;
    active = true;
}

void PmBell::process (float* out, int n)
{
    if (! active || n < 1)
        return;

    // Local copies: the output stores cannot alias them, so they stay in registers.
    float p1 = phase1, p2 = phase2, level = envelope;
    auto band = tone;
    auto keep = [&] {
        phase1 = p1;
        phase2 = p2;
        envelope = level;
        tone = band;
    };

    for (int i = 0; i < n; ++i)
    {
        const float x = 0.5f * (dsp::blepSquare (p1, increment1) + dsp::blepSquare (p2, increment2));
        const float y = band.tick (x).bp * inverseQ;
        // A snap of 1 gives the raw squares, 0 only the band-pass.
        out[i] += (snap * x + (1.0f - snap) * y) * velocity * 1.14f * level;
        level *= decayCoefficient;

        if (level < dsp::kEndThreshold)
        {
            // The order matters: keep() after reset() would bring back the finished note's state.
            keep();
            reset();
            return;
        }
    }
    keep();
}
} // namespace tarvo
