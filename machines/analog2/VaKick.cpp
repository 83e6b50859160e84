#include "machines/analog2/VaKick.h"

#include "machines/dsp/FastMath.h"
#include "machines/dsp/Lanes.h"
#include "machines/dsp/Noise.h"
#include "machines/dsp/Oscillators.h"

#include <algorithm>
#include <cmath>
#include <cstring>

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
        mix (sines, out + start, count);
        if (! active)
            return;
    }
}

void VaKick::mix (const float* sines, float* out, int count) const
{
    // The same steps on a float or on four lanes: the drum stays the same sample for sample.
    auto sample = [this] (auto sine, auto level, auto click) {
        using dsp::fast::tanh, dsp::lanes::tanh;
        return 0.8f * velocity * (click + tanh (drive * sine) / driveNorm * level);
    };
    // The drive's tanh crosses its branch often: four lanes at a time take both sides instead.
    using dsp::lanes::Floats;
    const int whole = count & ~(dsp::lanes::kLanes - 1);
    for (int i = 0; i < whole; i += dsp::lanes::kLanes)
    {
        Floats s, l, c, o;
        std::memcpy (&s, sines + i, sizeof s);
        std::memcpy (&l, chunk.levels + i, sizeof l);
        std::memcpy (&c, chunk.clicks + i, sizeof c);
        std::memcpy (&o, out + i, sizeof o);
        o += sample (s, l, c);
        std::memcpy (out + i, &o, sizeof o);
    }
    for (int i = whole; i < count; ++i)
        out[i] += sample (sines[i], chunk.levels[i], chunk.clicks[i]);
}

int VaKick::stepChunk (int length)
{
    const int count = stepEnvelopes (length);
    stepPhases (count);
    stepClick (count);
    return count;
}

int VaKick::stepEnvelopes (int length)
{
    // The sweep's exponents first, then their powers of two four lanes at a time.
    float exponents[kChunk];
    float level = amplitudeEnvelope, pitch = pitchEnvelope;
    int count = length;
    for (int i = 0; i < length; ++i)
    {
        exponents[i] = sweep * pitch / 12.0f;
        chunk.levels[i] = level;
        level *= amplitudeFactor;
        pitch *= pitchFactor;
        if (level < va::kEndLevel)
        {
            active = false;
            count = i + 1;
            break;
        }
    }
    amplitudeEnvelope = level;
    pitchEnvelope = pitch;

    va::sweptFrequencies (base, exponents, chunk.frequencies, count);
    return count;
}

void VaKick::stepPhases (int count)
{
    double p = phase;
    for (int i = 0; i < count; ++i)
    {
        va::advance (p, chunk.frequencies[i], sampleRate);
        chunk.phases[i] = static_cast<float> (p);
    }
    phase = p;
}

void VaKick::stepClick (int count)
{
    auto seed = rng;
    float click = clickState, clickLevelNow = clickEnvelope;
    // The click stops once its level has fallen below the end level, a step far below hearing.
    int i = 0;
    for (; i < count && clickLevelNow >= va::kEndLevel; ++i)
    {
        const float u = dsp::nextNoise (seed);
        click += (u * clickLevelNow - click) * clickCoefficient;
        chunk.clicks[i] = 2.5f * clickLevel * click;
        clickLevelNow *= clickFactor;
    }
    std::fill (chunk.clicks + i, chunk.clicks + count, 0.0f);
    rng = seed;
    clickState = click;
    clickEnvelope = clickLevelNow;
}
} // namespace tarvo
