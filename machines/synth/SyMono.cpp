/*
 * Mixes one note's saw, pulse, sub-oscillator and noise into the caller's buffer. trigger copies
 * the pitch and the levels into members, so a change to them is heard from the next note; process
 * reads those copies and advances the phases and the envelope.
 */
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

constexpr int kSlot = 51;
} // namespace

SyMono::SyMono()
    : SyBase (kSlot)
{
}

void SyMono::reset()
{
    phase = subPhase = 0.0f;
    silence();
}

void SyMono::trigger (float velocity)
{
    increment = limitedIncrement (physical (kPitch), sampleRate);
    sawLevel = fraction (kSaw);
    pulseLevel = fraction (kPulse);
    pulseWidth = fraction (kWidth);
    subLevel = fraction (kSub);
    noiseLevel = fraction (kNoise);
    subMode = std::clamp (whole (kSubMode), 0, 2);
    // Dividing by the summed levels holds a full mix down, and the floor of 1 keeps a quiet one
    // from being boosted: levels adding to 2.5 give 0.248 at full velocity.
    amplitude = 0.62f * clampUnit (velocity) / std::max (sawLevel + pulseLevel + subLevel + noiseLevel, 1.0f);
    // The same seed at each trigger makes the noise repeat from note to note.
    noise = kNoteSeed;
    startEnvelopeFixed (0.0008, kDecay);
}

void SyMono::process (float* out, int n)
{
    if (! active)
        return;

    const float subIncrement = increment * (subMode == 0 ? 0.5f : 0.25f);
    // An offset of 0.5 makes the sub's two halves equal; mode 2 uses 0.75 for an uneven pulse.
    const float subOffset = subMode < 2 ? 0.5f : 0.75f;

    for (int i = 0; i < n; ++i)
    {
        dsp::advancePhase (phase, increment);
        dsp::advancePhase (subPhase, subIncrement);
        const float main = saw (phase, increment);
        float s = sawLevel * main + pulseLevel * (main - saw (offsetPhase (phase, 1.0f - pulseWidth), increment)) * 0.5f;
        if (subLevel > 0.0f)
            s += subLevel * (saw (subPhase, subIncrement) - saw (offsetPhase (subPhase, subOffset), subIncrement));
        if (noiseLevel > 0.0f)
            s += noiseLevel * dsp::nextNoise (noise);
        s *= amplitude;
        const bool sounding = stepEnvelope();
        // Added before the return, so the envelope's last sample is still heard.
        out[i] += s * envelope.level;
        if (! sounding)
            return;
    }
}
} // namespace tarvo
