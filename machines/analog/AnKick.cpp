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

    // In chunks: the phases and levels one sample after another, then the
    // sines of the whole chunk in one vectorised pass, then the mix.
    for (int start = 0; start < n; start += kChunk)
    {
        const int length = std::min (kChunk, n - start);
        const int count = stepChunk (length);
        float sines[kChunk];
        dsp::polySines (chunk.phases, sines, count);
        const bool clicking = chunk.clickLevels[0] != 0.0f; // a click that has decayed to zero stays there
        if (clicking)
            dsp::polySines (chunk.clickPhases, chunk.clickPhases, count);

        for (int i = 0; i < count; ++i)
        {
            const float s = sines[i];
            // No morph adds a zero to the sine, and a click that has decayed to
            // zero adds a zero to the sum: both are skipped.
            float shape = morph != 0.0f ? s + morph * (analog::triangle (chunk.phases[i]) - s) : s;
            shape *= chunk.levels[i];
            const float click = clicking ? chunk.clickPhases[i] * chunk.clickLevels[i] : 0.0f;
            out[start + i] += (shape + click) * velocity;
        }
        if (ended)
        {
            silence();
            return;
        }
    }
}

int AnKick::stepChunk (int length)
{
    ended = false;
    // Local copies: the chunk's stores cannot alias them, so they stay in registers.
    auto phase = body;
    auto hold = holdLeft;
    float level = amplitudeEnvelope, click = clickAmplitude;
    auto clickTurn = clickPhase;
    const float period = static_cast<float> (1.0 / sampleRate);
    int count = length;
    for (int i = 0; i < length; ++i)
    {
        chunk.phases[i] = phase.next (period);
        analog::holdThenDecay (hold, level, amplitudeCoefficient);
        chunk.levels[i] = level;
        chunk.clickLevels[i] = click;
        if (click != 0.0f)
        {
            analog::advance (clickTurn, clickIncrement);
            click *= clickCoefficient;
        }
        chunk.clickPhases[i] = clickTurn;

        if (hold == 0 && level < dsp::kEndThreshold)
        {
            ended = true;
            count = i + 1;
            break;
        }
    }
    body = phase;
    holdLeft = hold;
    amplitudeEnvelope = level;
    clickAmplitude = click;
    clickPhase = clickTurn;
    return count;
}
} // namespace tarvo
