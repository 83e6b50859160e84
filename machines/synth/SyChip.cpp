/*
 * Synthesises a pulse wave and shift-register noise, both following one frequency recomputed for
 * every sample from the base pitch, the sweep and the current motif note. trigger fixes the note's
 * settings and restarts the phase, noise clock and register. process steps the envelope first, as
 * its level sets both the loudness and how far the sweep has moved.
 */
#include "machines/synth/SyChip.h"

#include <algorithm>
#include <cmath>

namespace tarvo
{
namespace
{
// Must not be zero: the feedback is an XOR of register bits, so an all-zero register would never
// change.
constexpr std::uint16_t kRegisterStart = 0x7fff;

enum : int { kPitch, kDuty, kArp, kRate, kNoise, kSweep, kDecay };

constexpr int kSlot = 50;

// Arpeggio motifs, semitones played in order.
const int motifs[7][4] = {
    { 0, 0, 0, 0 }, { 0, 12, 0, 12 }, { 0, 4, 7, 12 }, { 0, 3, 7, 12 }, { 0, 7, 0, 7 }, { 0, 4, 7, 11 }, { 0, 12, 24, 12 },
};
} // namespace

SyChip::SyChip()
    : SyBase (kSlot)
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
    baseFrequency = physical (kPitch);
    duty = fraction (kDuty);
    motif = std::clamp (whole (kArp), 0, 6);
    arpStep = static_cast<float> (physical (kRate) / sampleRate);
    noiseAmount = fraction (kNoise);
    sweep = physical (kSweep);
    amplitude = 0.8f * clampUnit (velocity);
    arpPosition = phase = noiseClock = 0.0f;
    noiseRegister = kRegisterStart;
    startEnvelopeFixed (0.0005, kDecay);
}

float SyChip::noiseSample (float frequency)
{
    noiseClock += static_cast<float> (8.0 * frequency / sampleRate);
    // A loop, since above an eighth of the sample rate one sample can need more than one shift.
    while (noiseClock >= 1.0f)
    {
        noiseClock -= 1.0f;
        const auto r = static_cast<unsigned> (noiseRegister);
        // Bit 0 XOR bit 1 enters at bit 14, so 0x7fff becomes 0x3fff.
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
        // With a sweep of -12, an envelope level of 0.5 lowers the note by 6 semitones.
        const float frequency = baseFrequency * std::exp2 (((1.0f - envelope.level) * sweep + static_cast<float> (note)) / 12.0f);
        const float dt = limitedIncrement (frequency, sampleRate);
        dsp::advancePhase (phase, dt);
        // Two saws set 1 - duty apart subtract to a pulse that averages zero: duty 0.25 gives
        // -0.75 for the first quarter and 0.25 for the rest.
        const float pulse = (saw (phase, dt) - saw (offsetPhase (phase, 1.0f - duty), dt)) * 0.5f;
        const float s = noiseAmount > 0.0f ? (1.0f - noiseAmount) * pulse + noiseSample (frequency) : pulse;
        out[i] += s * amplitude * quantisedLevel (envelope.level);
        if (! sounding)
            return;
    }
}
} // namespace tarvo
