#include "machines/analog2/VaKick.h"

#include "machines/dsp/FastMath.h"
#include "machines/dsp/Noise.h"
#include "machines/dsp/Oscillators.h"

#include <cmath>

namespace tarvo
{
namespace
{
enum Param { kPitch, kDecay, kSweep, kStyle, kAttack, kTone, kDrive };
} // namespace

VaKick::VaKick()
    : CatalogueMachine (60, va::kInitialRate)
{
}

void VaKick::prepare (double rate, int)
{
    sampleRate = rate;
    silence();
}

void VaKick::reset() { silence(); }

void VaKick::silence()
{
    active = false;
    phase = 0.0;
    amplitudeEnvelope = pitchEnvelope = clickEnvelope = clickState = 0.0f;
}

void VaKick::trigger (float v)
{
    const float style = values[kStyle];
    base = physical (kPitch);
    sweep = physical (kSweep);
    amplitudeFactor = va::decay60Ms (physical (kDecay), sampleRate);
    pitchFactor = static_cast<float> (std::exp (-1.0 / (std::pow (0.15, style) * 0.04 * sampleRate)));
    clickFactor = static_cast<float> (std::exp (-1.0 / (0.0015 * sampleRate)));
    clickLevel = (0.25f + 0.75f * style) * values[kAttack];
    clickCoefficient = static_cast<float> (1.0 - std::exp (-dsp::kTwoPi * 800.0 * std::pow (12.0, values[kTone]) / sampleRate));
    drive = 1.0f + 6.0f * values[kDrive];
    driveNorm = std::tanh (drive);
    velocity = clampUnit (v);
    phase = 0.0;
    amplitudeEnvelope = pitchEnvelope = clickEnvelope = 1.0f;
    clickState = 0.0f;
    rng = va::kKickSeed;
    active = true;
}

void VaKick::process (float* out, int n)
{
    if (! active || n < 1)
        return;

    // In chunks: phases, levels and the click per sample, then the sines of
    // the chunk in one vectorised pass, then the drive and the mix.
    for (int start = 0; start < n; start += kChunk)
    {
        const int count = stepChunk (std::min (kChunk, n - start));
        float sines[kChunk];
        dsp::polySines (chunk.phases, sines, count);
        for (int i = 0; i < count; ++i)
        {
            const float body = dsp::fast::tanh (drive * sines[i]) / driveNorm * chunk.levels[i];
            out[start + i] += 0.8f * velocity * (chunk.clicks[i] + body);
        }
        if (! active)
            return;
    }
}

int VaKick::stepChunk (int length)
{
    // Local copies: the chunk's stores and the calls cannot touch them, so they stay in registers.
    double p = phase;
    auto seed = rng;
    float click = clickState, level = amplitudeEnvelope, pitch = pitchEnvelope, clickLevelNow = clickEnvelope;
    auto keep = [&] {
        phase = p;
        rng = seed;
        clickState = click;
        amplitudeEnvelope = level;
        pitchEnvelope = pitch;
        clickEnvelope = clickLevelNow;
    };

    for (int i = 0; i < length; ++i)
    {
        va::advance (p, base * std::exp2 (sweep * pitch / 12.0f), sampleRate);
        chunk.phases[i] = static_cast<float> (p);
        chunk.levels[i] = level;

        const float u = dsp::nextNoise (seed);
        click += (u * clickLevelNow - click) * clickCoefficient;
        chunk.clicks[i] = 2.5f * clickLevel * click;

        level *= amplitudeFactor;
        pitch *= pitchFactor;
        clickLevelNow *= clickFactor;
        if (level < va::kEndLevel)
        {
            keep();
            active = false;
            return i + 1;
        }
    }
    keep();
    return length;
}
} // namespace tarvo
