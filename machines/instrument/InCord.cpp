/*
 * Plays a string as a recirculating delay line. trigger turns the parameters into a delay, a loop
 * gain and filter coefficients, then excite prepares about one period of shaped noise; loopSample
 * feeds it into the line while process mixes the result out and watches for silence. prepare must
 * size the buffers first, otherwise trigger and process return at once. A new trigger leaves the
 * line and filter states alone, so it adds to a string still ringing.
 */
#include "machines/instrument/InCord.h"

#include "machines/dsp/DelayRead.h"
#include "machines/dsp/Noise.h"
#include "machines/dsp/Oscillators.h"

#include <algorithm>
#include <cmath>

namespace tarvo
{
namespace
{
constexpr std::uint32_t kNoteSeed = 49363u;
constexpr float kEndLevel = 1.0e-5f;

enum : int { kPitch, kDecay, kDamping, kPosition, kHardness, kStiffness };

constexpr int kSlot = 59;
} // namespace

InCord::InCord()
    : CatalogueMachine (kSlot, 192000.0)
{
}

void InCord::prepare (double rate, int /*maxBlock*/)
{
    sampleRate = rate;
    const auto length = static_cast<size_t> (std::floor (rate / 20.0)) + 16u;
    line.assign (length, 0.0f);
    excitation.assign (length, 0.0f);
    burst.assign (length, 0.0f);
    reset();
}

void InCord::reset()
{
    std::fill (line.begin(), line.end(), 0.0f);
    writeIndex = 0;
    damped = 0.0f;
    peak = 0.0f;
    excitationIndex = excitationLength = 0;
    for (auto& s : stages)
        s = Allpass();
    active = false;
}

float InCord::loopDelay (double pitch, double rate, float dampingCoeff, float allpassCoeff, float longest)
{
    const double w = dsp::kTwoPi * pitch / rate;
    const double a = allpassCoeff;
    const double phase = std::atan2 (std::sin (w) * (a * a - 1.0), 2.0 * a + (1.0 + a * a) * std::cos (w));
    // Four all-passes in series each delay the pitch by -phase / w samples, and the damping filter
    // by about (1 - c) / c. Both come off the period so that the whole loop stays in tune: 480 Hz
    // at 48 kHz with c = 1 and a = 0 leaves 100 - 0 - 4 = 96 samples.
    double allpassDelay = -4.0 * phase / w;
    if (! std::isfinite (allpassDelay))
        allpassDelay = 0.0;
    const double c = dampingCoeff;
    const auto l = static_cast<float> (rate / pitch - (1.0 - c) / c - allpassDelay);
    // Written as a negation so that a NaN also ends up at 2.
    if (! (l >= 2.0f))
        return 2.0f;
    return std::min (l, longest);
}

void InCord::trigger (float velocity)
{
    if (line.empty())
        return;

    const double pitch = physical (kPitch);
    damping = 1.0f - 0.9f * fraction (kDamping);
    allpass = -0.6f * fraction (kStiffness);
    delay = loopDelay (pitch, sampleRate, damping, allpass, static_cast<float> (line.size()) - 4.0f);
    // Gain for one trip round the loop, giving a 60 dB fall over the decay time: 200 Hz for 1 s is
    // 200 trips at 10^-0.015, about 0.966 each.
    loopGain = static_cast<float> (std::pow (10.0, -3.0 / std::max (pitch * seconds (kDecay), 1.0)));
    excite (clampUnit (velocity), fraction (kHardness), fraction (kPosition));
    peak = 1.0f;
    active = true;
}

void InCord::excite (float velocity, float hardness, float position)
{
    const int length = std::min (static_cast<int> (delay), static_cast<int> (burst.size()));
    int pick = static_cast<int> (position * static_cast<float> (length));
    if (pick < 2)
        pick = 1;

    noise = kNoteSeed;
    const float k = 0.92f * hardness + 0.08f;
    float b = 0.0f;
    float sum = 0.0f;
    for (int r = 0; r < length; ++r)
    {
        b += (dsp::nextNoise (noise) - b) * k;
        burst[static_cast<size_t> (r)] = b;
        sum += b;
    }
    const float mean = sum / static_cast<float> (length < 2 ? 1 : length);
    const float amplitude = (1.6f - 0.8f * hardness) * velocity;
    for (int r = 0; r < length; ++r)
    {
        // Subtracting the burst from pick samples earlier weakens the harmonics that have a node
        // at the pick; length 96 and position 0.25 give a pick of 24.
        const float behind = r >= pick ? burst[static_cast<size_t> (r - pick)] - mean : 0.0f;
        excitation[static_cast<size_t> (r)] = amplitude * ((burst[static_cast<size_t> (r)] - mean) - behind);
    }
    excitationIndex = 0;
    excitationLength = length;
}

float InCord::loopSample()
{
    const int length = static_cast<int> (line.size());
    const float r = dsp::readBehind (line.data(), length, writeIndex, delay);
    damped += (r - damped) * damping;
    float x = damped;
    for (auto& s : stages)
    {
        const float y = allpass * x + s.lastIn - allpass * s.lastOut;
        s.lastIn = x;
        s.lastOut = y;
        x = y;
    }
    float v = loopGain * x;
    if (excitationIndex < excitationLength)
        v += excitation[static_cast<size_t> (excitationIndex++)];
    line[static_cast<size_t> (writeIndex)] = v;
    writeIndex = writeIndex + 1 < length ? writeIndex + 1 : 0;
    return v;
}

void InCord::process (float* out, int n)
{
    if (! active || line.empty())
        return;

    for (int i = 0; i < n; ++i)
    {
        const float v = loopSample();
        out[i] += 0.42f * v;
        // Falling from 1, the follower needs about 23000 samples to reach the end level, so a
        // short quiet stretch cannot end the note.
        peak = std::max (0.9995f * peak, std::abs (v));
        // On the sample it falls silent, whatever the block.
        if (peak < kEndLevel && excitationIndex >= excitationLength)
        {
            active = false;
            return;
        }
    }
}
} // namespace tarvo
