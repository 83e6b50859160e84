#include "machines/synth/SyChip.h"

#include <algorithm>
#include <cmath>

namespace tarvo
{
namespace
{
constexpr std::uint16_t kRegisterStart = 0x7fff;

enum : int { kPitch, kDuty, kArp, kRate, kNoise, kSweep, kDecay };

const ParamSpec kSpecs[] = {
    { "pitch", "Pitch", "PITCH", 0.4f, ParamUnit::Hertz, 30.0f, 4000.0f, true, false, 0, false, false },
    { "duty", "Duty", "DUTY", 0.5f, ParamUnit::Percent, 5.0f, 50.0f, false, false, 0, false, false },
    { "arp", "Arp", "ARP", 0.0f, ParamUnit::Integer, 0.0f, 6.0f, false, false, 6, false, false },
    { "rate", "Rate", "RATE", 0.6f, ParamUnit::Hertz, 5.0f, 60.0f, true, false, 0, false, false },
    { "noise", "Noise", "NOISE", 0.0f, ParamUnit::Percent, 0.0f, 100.0f, false, false, 0, false, false },
    { "sweep", "Sweep", "SWEEP", 0.5f, ParamUnit::Semitones, -24.0f, 24.0f, false, false, 0, false, false },
    { "dec", "Decay", "DEC", 0.45f, ParamUnit::Milliseconds, 5.0f, 4000.0f, true, false, 0, false, false },
};

// Arpeggio motifs, semitones played in order.
const int motifs[7][4] = {
    { 0, 0, 0, 0 }, { 0, 12, 0, 12 }, { 0, 4, 7, 12 }, { 0, 3, 7, 12 }, { 0, 7, 0, 7 }, { 0, 4, 7, 11 }, { 0, 12, 24, 12 },
};
} // namespace

const ParamLayout& SyChip::layout()
{
    static const ParamLayout l = layoutOf (kSpecs);
    return l;
}

SyChip::SyChip()
    : SyBase (layout())
{
}

void SyChip::reset()
{
    phase = 0.0f;
    noiseClock = 0.0f;
    arpPosition = 0.0f;
    noiseRegister = kRegisterStart;
    silence();
}

void SyChip::trigger (float velocity)
{
    baseFrequency = p.physical (kPitch);
    duty = p.fraction (kDuty);
    motif = std::clamp (p.whole (kArp), 0, 6);
    arpStep = static_cast<float> (p.physical (kRate) / sampleRate);
    noiseAmount = p.fraction (kNoise);
    sweep = p.physical (kSweep);
    amplitude = 0.8f * clampUnit (velocity);
    arpPosition = phase = noiseClock = 0.0f;
    noiseRegister = kRegisterStart;
    startEnvelopeFixed (0.0005, kDecay);
}

float SyChip::noiseSample (float frequency)
{
    noiseClock += static_cast<float> (8.0 * frequency / sampleRate);
    while (noiseClock >= 1.0f)
    {
        noiseClock -= 1.0f;
        const auto r = static_cast<unsigned> (noiseRegister);
        noiseRegister = static_cast<std::uint16_t> ((r >> 1) | (((r ^ (r >> 1)) & 1u) << 14));
    }
    return (noiseRegister & 1u) != 0 ? noiseAmount : -noiseAmount;
}

void SyChip::process (float* out, int n)
{
    if (! active)
        return;

    for (int i = 0; i < n; ++i)
    {
        const bool sounding = stepEnvelope();
        arpPosition += arpStep;
        if (arpPosition >= 4.0f)
            arpPosition -= 4.0f;
        const int note = motifs[motif][std::min (static_cast<int> (arpPosition), 3)];
        const float frequency = baseFrequency * std::exp2 (((1.0f - envelope.level) * sweep + static_cast<float> (note)) / 12.0f);
        const float dt = limitedIncrement (frequency, sampleRate);
        advancePhase (phase, dt);
        const float pulse = (saw (phase, dt) - saw (offsetPhase (phase, 1.0f - duty), dt)) * 0.5f;
        const float s = noiseAmount > 0.0f ? (1.0f - noiseAmount) * pulse + noiseSample (frequency) : pulse;
        out[i] += s * amplitude * quantisedLevel (envelope.level);
        if (! sounding)
            return;
    }
}
} // namespace tarvo
