/*
 * Synthesises a kick from a gliding, harmonically shaped sine, a noise burst and a short click. A
 * trigger sets the levels and decay factors; process then works in chunks, where stepChunk fills
 * the phase and level buffers, the sines are computed in place and the parts are mixed into the
 * output. The sine's amplitude alone decides when the note ends, cutting off whatever noise or
 * click remains.
 */
#include "machines/hybrid/HyKick.h"

#include "machines/dsp/Envelope.h"
#include "machines/dsp/Noise.h"
#include "machines/dsp/Oscillators.h"

#include <algorithm>

namespace tarvo
{

namespace
{
// Catalogue rows.
constexpr int kHyKickSlot = 29;
// The order is the parameter order: these values index both physical and values.
enum Param { Pitch, Bend, Decay, Nois, NDecay, Harm, Click };

constexpr float kClickFrequency = 4000.0f;
constexpr float kMaxGlideSeconds = 0.06f;
constexpr float kClickSeconds = 0.0015f;
// 80 dB below the starting amplitude of 1.
constexpr float kEndLevel = 1.0e-4f;
} // namespace

HyKick::HyKick() : CatalogueMachine (kHyKickSlot) {}

void HyKick::prepare (double rate, int)
{
    sampleRate = rate;
    burst.prepare (rate);
    triggerCounter = 0;
    reset();
}

void HyKick::reset()
{
    active = false;
    silence();
}

void HyKick::silence()
{
    amplitude = 0.0f;
    pitchEnvelope = 0.0f;
    clickEnvelope = 0.0f;
    phase = 0.0f;
    clickPhase = 0.0f;
    burst.clear();
}

void HyKick::trigger (float vel)
{
    const float decaySeconds = physical (Decay) * 0.001f;

    endFrequency = physical (Pitch);
    startFrequency = endFrequency * std::exp2 (physical (Bend) / 12.0f);
    pitchEnvelope = 1.0f;
    // The glide takes a quarter of the decay, up to 60 ms: a 200 ms decay gives 50 ms, a 400 ms
    // decay is capped at 60.
    pitchCoefficient = dsp::c60 (std::min (decaySeconds / 4.0f, kMaxGlideSeconds), sampleRate);
    phase = 0.0f;
    shaper.setAmount (values[Harm]);
    amplitude = 1.0f;
    amplitudeCoefficient = dsp::c60 (decaySeconds, sampleRate);
    noiseLevel = values[Nois];
    burst.start (physical (NDecay) * 0.001f, dsp::noteSeed (dsp::reseed::kHyKick, triggerCounter));
    clickLevel = values[Click];
    clickEnvelope = 1.0f;
    clickCoefficient = dsp::c60 (kClickSeconds, sampleRate);
    clickPhase = 0.0f;
    velocity = clampUnit (vel);
    active = true;
}

void HyKick::process (float* out, int n)
{
    if (! active || n < 1)
        return;

    // In chunks: phases and levels per sample, then the sines of the chunk in
    // vectorised passes, then shaper, noise, click and mix per sample.
    for (int start = 0; start < n; start += kChunk)
    {
        bool ends = false;
        // The count is below the requested length only when the note ends inside the chunk, so
        // advancing start by kChunk skips no samples.
        const int count = stepChunk (std::min (kChunk, n - start), ends);
        // Overwrites the phases with their sines, so from here chunk.phases holds samples.
        dsp::polySines (chunk.phases, chunk.phases, count);
        if (clickLevel > 0.0f)
            dsp::polySines (chunk.clickPhases, chunk.clickPhases, count);
        for (int i = 0; i < count; ++i)
        {
            float y = shaper.shape (chunk.phases[i]) * chunk.levels[i];
            if (noiseLevel > 0.0f)
                y += noiseLevel * burst.tick() * 0.55f;
            if (clickLevel > 0.0f)
                y += clickLevel * chunk.clickPhases[i] * chunk.clickLevels[i] * 0.45f;
            out[start + i] += velocity * 0.655f * y;
        }
        if (ends)
        {
            active = false;
            silence();
            return;
        }
    }
}

// Advances the oscillators and envelopes by up to length samples and returns how many it filled,
// setting ends if the amplitude ran out.
int HyKick::stepChunk (int length, bool& ends)
{
    const float invRate = (float) (1.0 / sampleRate);
    const float clickIncrement = kClickFrequency * invRate;
    // Local copies: the chunk's stores cannot alias them, so they stay in registers.
    float turn = phase, pitch = pitchEnvelope, level = amplitude, clickTurn = clickPhase, clickLevelNow = clickEnvelope;
    int count = length;
    for (int i = 0; i < length; ++i)
    {
        const float f = endFrequency + (startFrequency - endFrequency) * pitch;
        turn += f * invRate;
        // One subtraction is enough as long as the frequency stays below the sample rate.
        if (turn >= 1.0f)
            turn -= 1.0f;
        chunk.phases[i] = turn;
        chunk.levels[i] = level;

        // Without a click its buffers keep old contents, so process must test the same condition
        // before reading them.
        if (clickLevel > 0.0f)
        {
            clickTurn += clickIncrement;
            if (clickTurn >= 1.0f)
                clickTurn -= 1.0f;
            chunk.clickPhases[i] = clickTurn;
            chunk.clickLevels[i] = clickLevelNow;
            clickLevelNow *= clickCoefficient;
        }

        pitch *= pitchCoefficient;
        level *= amplitudeCoefficient;
        if (level < kEndLevel)
        {
            ends = true;
            // Sample i is already stored, so it counts as the note's last.
            count = i + 1;
            break;
        }
    }
    phase = turn;
    pitchEnvelope = pitch;
    amplitude = level;
    clickPhase = clickTurn;
    clickEnvelope = clickLevelNow;
    return count;
}

} // namespace tarvo
