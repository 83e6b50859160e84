/*
 * Mixes two oscillators of selectable shape under one envelope. trigger converts pitch, interval
 * and detune into two fixed increments and clears the integrators but leaves the phases running,
 * so only reset restores their quarter-cycle offset. process advances both phases before calling
 * waveform, and each oscillator keeps its own integrator for the triangle.
 */
#include "machines/synth/SyDuo.h"

#include <algorithm>
#include <cmath>

namespace tarvo
{
namespace
{
enum : int { kPitch, kWave1, kWave2, kInterval, kDetune, kMix, kAttack, kDecay };

constexpr int kSlot = 52;
} // namespace

SyDuo::SyDuo()
    : SyBase (kSlot)
{
}

float SyDuo::waveform (int shape, float& integrator, float p, float dt)
{
    switch (shape)
    {
        case 1:
            return saw (p, dt) - saw (offsetPhase (p, 0.5f), dt);
        case 2:
            // Gives -1.5 for the first quarter of the cycle and 0.5 for the rest, which averages
            // zero.
            return saw (p, dt) - saw (offsetPhase (p, 0.75f), dt);
        case 3:
            // Sums a square of -1 and 1 in steps of 4 * dt, so half a cycle moves the integrator
            // by 2 at any pitch. The factor just below 1 slowly drains an offset left by the
            // starting phase.
            integrator = (4.0f * dt * (saw (p, dt) - saw (offsetPhase (p, 0.5f), dt)) + integrator) * 0.99995f;
            return integrator;
        default:
            return saw (p, dt);
    }
}

void SyDuo::reset()
{
    phase1 = 0.0f;
    phase2 = 0.25f;
    silence();
}

void SyDuo::trigger (float velocity)
{
    const double f = physical (kPitch);
    shape1 = std::clamp (whole (kWave1), 0, 3);
    shape2 = std::clamp (whole (kWave2), 0, 3);
    // Both parts are in octaves: 7 semitones without detune give 7/12, a ratio of about 1.498.
    const double octaves = static_cast<double> (physical (kDetune)) / 1200.0 + whole (kInterval) / 12.0;
    increment1 = limitedIncrement (f, sampleRate);
    increment2 = limitedIncrement (f * std::exp2 (octaves), sampleRate);
    mix = fraction (kMix);
    amplitude = 0.7f * clampUnit (velocity);
    integrator1 = integrator2 = 0.0f;
    startEnvelopeFrom (kAttack, kDecay);
}

void SyDuo::process (float* out, int n)
{
    if (! active)
        return;

    for (int i = 0; i < n; ++i)
    {
        dsp::advancePhase (phase1, increment1);
        dsp::advancePhase (phase2, increment2);
        const float o1 = waveform (shape1, integrator1, phase1, increment1);
        const float o2 = waveform (shape2, integrator2, phase2, increment2);
        const bool sounding = stepEnvelope();
        out[i] += ((1.0f - mix) * o1 + mix * o2) * amplitude * envelope.level;
        if (! sounding)
            return;
    }
}
} // namespace tarvo
