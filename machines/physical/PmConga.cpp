/*
 * Adds a sine with a falling pitch bend to a burst of band-passed noise, both under one decaying
 * envelope. trigger() derives the note's constants and restarts the phase, filter and envelopes.
 * process() advances copies of that state and writes them back at the end of the block or of the
 * note.
 */
#include "machines/physical/PmConga.h"

#include "machines/dsp/Envelope.h"
#include "machines/dsp/Oscillators.h"

#include <algorithm>
#include <cmath>

namespace tarvo
{
namespace
{
constexpr float kToneDamping = 0.5f; // Q 2
} // namespace

PmConga::PmConga()
    : CatalogueMachine (17)
{
}

void PmConga::prepare (double rate, int /*maxBlock*/)
{
    sampleRate = rate;
    tone.sampleRate = rate;
    triggerCount = 0;
    reset();
}

void PmConga::reset()
{
    active = false;
    envelope = bendEnvelope = 0.0f;
    phase = 0.0f;
    burstLeft = 0;
    tone.clear();
}

void PmConga::trigger (float vel)
{
    increment = static_cast<float> (physical (0) / sampleRate);
    // The extra pitch as a ratio: 12 semitones give 1, so the note starts at twice its frequency;
    // 0 gives no bend.
    bendAmount = std::pow (2.0f, physical (1) / 12.0f) - 1.0f;
    const float bendSeconds = physical (2) / 1000.0f;
    bendEnvelope = 1.0f;
    bendCoefficient = dsp::c60 (bendSeconds, sampleRate);
    decayCoefficient = dsp::c60 (physical (3) / 1000.0f, sampleRate);
    slap = values[4];
    tone.setDamping (physical (5), kToneDamping);
    tone.clear();
    bandGain = 0.5f;
    // The noise lasts as long as the bend time, with a minimum of one sample.
    burstLeft = static_cast<std::int32_t> (std::max (1.0, sampleRate * bendSeconds));
    noise = dsp::noteSeed (dsp::reseed::kPmConga, triggerCount);
    velocity = clampUnit (vel);
    envelope = 1.0f;
    phase = 0.0f;
    active = true;
}

void PmConga::process (float* out, int n)
{
    if (! active || n < 1)
        return;

    // Local copies: the output stores cannot alias them, so they stay in registers.
    auto turn = phase;
    auto band = tone;
    auto seed = noise;
    int left = burstLeft;
    float bendLevel = bendEnvelope, level = envelope;
    auto keep = [&] {
        phase = turn;
        tone = band;
        noise = seed;
        burstLeft = left;
        bendEnvelope = bendLevel;
        envelope = level;
    };

    for (int i = 0; i < n; ++i)
    {
        turn += increment * (1.0f + bendAmount * bendLevel);
        // Subtracting the floor wraps the phase into one turn even if a step exceeds a whole
        // cycle.
        turn -= std::floor (turn);
        const float s = dsp::polySine (turn);

        float y = 0.0f;
        // Once the burst is over the filter is no longer ticked, so its ringing stops with the
        // noise.
        if (left > 0)
        {
            --left;
            y = bandGain * band.tick (dsp::nextNoise (seed)).bp;
        }

        // Slap at 0 leaves the full sine alone; at 1 it halves the sine and adds the noise at full
        // level.
        out[i] += (s * (1.0f - 0.5f * slap) + slap * y) * velocity * 1.34f * level;
        bendLevel *= bendCoefficient;
        level *= decayCoefficient;

        if (level < dsp::kEndThreshold)
        {
            keep();
            reset();
            return;
        }
    }
    keep();
}
} // namespace tarvo
