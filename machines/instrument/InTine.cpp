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
    phase += step;
    if (phase >= 1.0)
        phase -= std::floor (phase);
}
} // namespace

InTine::InTine()
    : CatalogueMachine (kSlot, 192000.0)
{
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
    bellAudible = kBellRatio * fundamental < 0.45 * sampleRate;
    decay0 = dsp::fall60 (decaySamples);
    decay1 = dsp::fall60 (decaySamples / 8.0);
    decayHammer = dsp::fall60 (0.004 * sampleRate);
    amp0 = vel;
    amp1 = 0.8f * fraction (kBell) * vel * (0.25f + 0.75f * hard * (0.4f + 0.6f * vel));
    ampHammer = 0.12f * hard * vel;
    bark = (0.5f + 0.5f * vel) * fraction (kBark);
    tremDepth = fraction (kTremolo);
    tremStep = static_cast<float> (physical (kRate) / sampleRate);
    noise = kNoteSeed;
    phase0 = phase1 = 0.0;
    active = true;
}

float InTine::nextSample()
{
    advance (phase0, fundamental / sampleRate);
    advance (phase1, kBellRatio * fundamental / sampleRate);
    float x = amp0 * dsp::polySine (static_cast<float> (phase0));
    if (bellAudible)
        x += amp1 * dsp::polySine (static_cast<float> (phase1));
    x += dsp::nextNoise (noise) * ampHammer;
    amp0 *= decay0;
    amp1 *= decay1;
    ampHammer *= decayHammer;

    const float j = dsp::fast::tanh (1.4f * (x + 0.8f * bark * x * x)) / kBarkNorm;
    dc += (j - dc) * dcStep;
    const float z = j - dc;

    tremPhase += tremStep;
    if (tremPhase >= 1.0f)
        tremPhase -= 1.0f;
    const float gain = 1.0f - 0.5f * tremDepth * (dsp::polySine (tremPhase) + 1.0f);
    return 0.42f * gain * z;
}

void InTine::process (float* out, int n)
{
    if (! active)
        return;

    for (int i = 0; i < n; ++i)
    {
        out[i] += nextSample();
        if (amp0 < kEndLevel && amp1 < kEndLevel && ampHammer < kEndLevel)
        {
            active = false;
            return;
        }
    }
}
} // namespace tarvo
