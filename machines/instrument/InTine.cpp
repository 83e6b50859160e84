/*
 * Builds a note from a decaying fundamental, a faster-fading upper partial and a brief noise, then
 * saturates the mix and modulates its level. trigger sets the starting levels and per-sample
 * decays; process works in chunks, where stepChunk advances all the running state and stores it
 * per sample, and later passes turn the stored values into sound. Since stepChunk has already
 * moved the state on, each chunk it fills must be rendered exactly once.
 */
#include "machines/instrument/InTine.h"

#include "machines/dsp/Envelope.h"
#include "machines/dsp/FastMath.h"
#include "machines/dsp/Noise.h"
#include "machines/dsp/Oscillators.h"

#include <algorithm>
#include <cmath>

namespace tarvo
{
namespace
{
constexpr std::uint32_t kNoteSeed = 28981u;
constexpr double kBellRatio = 6.267;
constexpr float kEndLevel = 1.0e-5f;
const float kBarkNorm = std::tanh (1.4f);

enum : int { kPitch, kHammer, kDecay, kBell, kBark, kTremolo, kRate };

constexpr int kSlot = 57;

void advance (double& phase, double step)
{
    // Taking off the floor removes any number of whole turns, so even a step above 1 leaves the
    // phase in range.
    phase += step;
    if (phase >= 1.0)
        phase -= std::floor (phase);
}
} // namespace

InTine::InTine()
    : CatalogueMachine (kSlot, 192000.0)
{
    // Gives the DC tracker a step for the initial rate, before prepare is called.
    setRate (sampleRate);
}

void InTine::setRate (double rate)
{
    sampleRate = rate;
    dcStep = dsp::onePoleStep (20.0, rate);
}

void InTine::prepare (double rate, int /*maxBlock*/)
{
    setRate (rate);
    reset();
}

void InTine::reset()
{
    // The tremolo phase is not touched here or in trigger, so the tremolo carries on from where
    // the last note left it.
    amp0 = amp1 = ampHammer = 0.0f;
    dc = 0.0f;
    phase0 = phase1 = 0.0;
    active = false;
}

void InTine::trigger (float velocity)
{
    const float vel = clampUnit (velocity);
    const float hard = fraction (kHammer);
    const double decaySamples = seconds (kDecay) * sampleRate;
    fundamental = physical (kPitch);
    // Keeps the upper partial below half the sample rate: at 48 kHz the limit is 21600 Hz, so it
    // drops out for fundamentals above about 3446 Hz.
    bellAudible = kBellRatio * fundamental < 0.45 * sampleRate;
    decay0 = dsp::fall60 (decaySamples);
    decay1 = dsp::fall60 (decaySamples / 8.0);
    decayHammer = dsp::fall60 (0.004 * sampleRate);
    amp0 = vel;
    // Softer strikes lose this partial faster than they lose level: with hammer and bell at 1,
    // velocity 1 gives 0.8 but velocity 0.5 gives 0.4 * 0.775 = 0.31.
    amp1 = 0.8f * fraction (kBell) * vel * (0.25f + 0.75f * hard * (0.4f + 0.6f * vel));
    ampHammer = 0.12f * hard * vel;
    bark = (0.5f + 0.5f * vel) * fraction (kBark);
    tremDepth = fraction (kTremolo);
    tremStep = static_cast<float> (physical (kRate) / sampleRate);
    noise = kNoteSeed;
    phase0 = phase1 = 0.0;
    active = true;
}

int InTine::stepChunk (int length, bool& ends)
{
    for (int i = 0; i < length; ++i)
    {
        advance (phase0, fundamental / sampleRate);
        advance (phase1, kBellRatio * fundamental / sampleRate);
        chunk.phases0[i] = static_cast<float> (phase0);
        chunk.phases1[i] = static_cast<float> (phase1);
        chunk.levels0[i] = amp0;
        chunk.levels1[i] = amp1;
        chunk.hammer[i] = dsp::nextNoise (noise) * ampHammer;
        amp0 *= decay0;
        amp1 *= decay1;
        ampHammer *= decayHammer;

        tremPhase += tremStep;
        if (tremPhase >= 1.0f)
            tremPhase -= 1.0f;
        chunk.tremPhases[i] = tremPhase;

        // Checked after the decay, once this sample's values are stored, so the count returned
        // includes it.
        if (amp0 < kEndLevel && amp1 < kEndLevel && ampHammer < kEndLevel)
        {
            ends = true;
            return i + 1;
        }
    }
    return length;
}

void InTine::process (float* out, int n)
{
    if (! active)
        return;

    // In chunks: phases and levels per sample, then the three sines of the
    // chunk in vectorised passes, then the bark, the DC step and the tremolo.
    for (int start = 0; start < n; start += kChunk)
    {
        bool ends = false;
        const int count = stepChunk (std::min (kChunk, n - start), ends);
        dsp::polySines (chunk.phases0, chunk.phases0, count);
        if (bellAudible)
            dsp::polySines (chunk.phases1, chunk.phases1, count);
        dsp::polySines (chunk.tremPhases, chunk.tremPhases, count);

        for (int i = 0; i < count; ++i)
        {
            float x = chunk.levels0[i] * chunk.phases0[i];
            if (bellAudible)
                x += chunk.levels1[i] * chunk.phases1[i];
            x += chunk.hammer[i];

            // The squared term makes the wave lopsided, which adds even harmonics and an offset
            // that the dc tracker then takes out. The division brings an input of 1 without bark
            // back to about 1.
            const float j = dsp::fast::tanh (1.4f * (x + 0.8f * bark * x * x)) / kBarkNorm;
            dc += (j - dc) * dcStep;
            const float z = j - dc;
            // The tremolo only ever lowers the level: the gain swings between 1 and 1 - tremDepth.
            const float gain = 1.0f - 0.5f * tremDepth * (chunk.tremPhases[i] + 1.0f);
            out[start + i] += 0.42f * gain * z;
        }
        if (ends)
        {
            active = false;
            return;
        }
    }
}
} // namespace tarvo
