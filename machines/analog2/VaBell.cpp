/*
 * Sounds a cowbell by passing two square waves through one band-pass under the sum of a short and
 * a long envelope. trigger sets the phases, envelopes and filter afresh, so a retrigger carries
 * nothing over from the note before. process moves that state on until the summed level fades out.
 */
#include "machines/analog2/VaBell.h"

#include "machines/dsp/Oscillators.h"

#include <cmath>

namespace tarvo
{
namespace
{
enum Param { kPitch, kDecay, kTone, kDetune };
constexpr float kBandpassDamping = 0.7142857f; // Q 1.4
} // namespace

VaBell::VaBell()
    : CatalogueMachine (64, va::kInitialRate)
{
}

void VaBell::prepare (double rate, int)
{
    sampleRate = rate;
    bandpass.sampleRate = rate;
    silence();
}

void VaBell::reset() { silence(); }

void VaBell::silence()
{
    active = false;
    envelope1 = envelope2 = 0.0f;
    phase1 = phase2 = 0.0f;
    bandpass.clear();
}

void VaBell::trigger (float v)
{
    const float m = physical (kPitch) / 100.0f;
    // 0 gives 0.8, 0.5 gives 1 and 1 gives 1.2, so the second square moves by up to a fifth either
    // way.
    const float detune = 1.0f + 0.2f * (2.0f * values[kDetune] - 1.0f);
    increment1 = static_cast<float> (va::increment (540.0f * m, sampleRate));
    increment2 = static_cast<float> (va::increment (800.0f * m * detune, sampleRate));
    phase1 = 0.0f;
    phase2 = 0.3f;
    // The tone moves the centre an octave either way: at a pitch of 100, 0 gives 1300 Hz, 0.5
    // gives 2600 and 1 gives 5200.
    bandpass.setDamping (2600.0f * m * std::exp2 (2.0f * values[kTone] - 1.0f), kBandpassDamping);
    bandpass.clear();
    envelope1 = 0.6f;
    factor1 = dsp::fall60 (0.035 * sampleRate);
    envelope2 = 0.4f;
    factor2 = va::decay60Ms (physical (kDecay), sampleRate);
    velocity = clampUnit (v);
    active = true;
}

void VaBell::process (float* out, int n)
{
    if (! active || n < 1)
        return;

    // Local copies: the output stores cannot alias them, so they stay in registers.
    float p1 = phase1, p2 = phase2, level1 = envelope1, level2 = envelope2;
    auto band = bandpass;
    auto keep = [&] {
        phase1 = p1;
        phase2 = p2;
        envelope1 = level1;
        envelope2 = level2;
        bandpass = band;
    };

    for (int i = 0; i < n; ++i)
    {
        const float x = 0.5f * (dsp::blepSquare (p1, increment1) + dsp::blepSquare (p2, increment2));
        out[i] += 0.55f * velocity * (level1 + level2) * band.tick (x).bp;
        level1 *= factor1;
        level2 *= factor2;
        if (level1 + level2 < va::kEndLevel)
        {
            keep();
            // The state can stay as it is, since trigger sets it anew before the next note.
            active = false;
            return;
        }
    }
    keep();
}
} // namespace tarvo
