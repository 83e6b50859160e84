#include "machines/synth/SyMono.h"

#include "machines/dsp/Noise.h"

#include <algorithm>
#include <cmath>

namespace tarvo
{
namespace
{
constexpr std::uint32_t kNoteSeed = 20903u;

enum : int { kPitch, kSaw, kPulse, kWidth, kSub, kSubMode, kNoise, kDecay };

const ParamSpec kSpecs[] = {
    { "pitch", "Pitch", "PITCH", 0.35f, ParamUnit::Hertz, 20.0f, 2000.0f, true, false, 0, false, false },
    { "saw", "Saw", "SAW", 1.0f, ParamUnit::Percent, 0.0f, 100.0f, false, false, 0, false, false },
    { "pulse", "Pulse", "PULS", 0.0f, ParamUnit::Percent, 0.0f, 100.0f, false, false, 0, false, false },
    { "pw", "Width", "PW", 1.0f, ParamUnit::Percent, 5.0f, 50.0f, false, false, 0, false, false },
    { "sub", "Sub", "SUB", 0.5f, ParamUnit::Percent, 0.0f, 100.0f, false, false, 0, false, false },
    { "subm", "Sub Mode", "SUBM", 0.0f, ParamUnit::Integer, 0.0f, 2.0f, false, false, 2, false, false },
    { "noise", "Noise", "NOISE", 0.0f, ParamUnit::Percent, 0.0f, 100.0f, false, false, 0, false, false },
    { "dec", "Decay", "DEC", 0.6f, ParamUnit::Milliseconds, 5.0f, 8000.0f, true, false, 0, false, false },
};
} // namespace

const ParamLayout& SyMono::layout()
{
    static const ParamLayout l = layoutOf (kSpecs);
    return l;
}

SyMono::SyMono()
    : SyBase (layout())
{
}

void SyMono::reset()
{
    phase = subPhase = 0.0f;
    silence();
}

void SyMono::trigger (float velocity)
{
    increment = limitedIncrement (p.physical (kPitch), sampleRate);
    sawLevel = p.fraction (kSaw);
    pulseLevel = p.fraction (kPulse);
    pulseWidth = p.fraction (kWidth);
    subLevel = p.fraction (kSub);
    noiseLevel = p.fraction (kNoise);
    subMode = std::clamp (p.whole (kSubMode), 0, 2);
    amplitude = 0.62f * clampUnit (velocity) / std::max (sawLevel + pulseLevel + subLevel + noiseLevel, 1.0f);
    noise = kNoteSeed;
    startEnvelopeFixed (0.0008, kDecay);
}

void SyMono::process (float* out, int n)
{
    if (! active)
        return;

    const float subIncrement = increment * (subMode == 0 ? 0.5f : 0.25f);
    const float subOffset = subMode < 2 ? 0.5f : 0.75f;

    for (int i = 0; i < n; ++i)
    {
        advancePhase (phase, increment);
        advancePhase (subPhase, subIncrement);
        const float main = saw (phase, increment);
        float s = sawLevel * main + pulseLevel * (main - saw (offsetPhase (phase, 1.0f - pulseWidth), increment)) * 0.5f;
        if (subLevel > 0.0f)
            s += subLevel * (saw (subPhase, subIncrement) - saw (offsetPhase (subPhase, subOffset), subIncrement));
        if (noiseLevel > 0.0f)
            s += noiseLevel * dsp::nextNoise (noise);
        s *= amplitude;
        const bool sounding = stepEnvelope();
        out[i] += s * envelope.level;
        if (! sounding)
            return;
    }
}
} // namespace tarvo
