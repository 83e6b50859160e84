/*
 * Feeds the neighbour's sound into a delay line whose damped output returns to its input, so that
 * it resonates at the chosen pitch. The output blends the delayed and the undelayed signal through
 * a tanh, then mixes the result with the dry input. The delay glides towards its target sample by
 * sample, and its position carries over between blocks.
 */
#include "machines/neighbour/NbComb.h"

#include "machines/dsp/DelayRead.h"
#include "machines/dsp/Envelope.h"
#include "machines/dsp/FastMath.h"

#include <algorithm>
#include <cmath>

namespace tarvo
{
namespace
{
constexpr double kHoldSeconds = 0.25;

enum : int { kPitch, kFeedback, kFeedForward, kBlend, kDamping, kGlide, kMix };

constexpr int kSlot = 46;
} // namespace

NbComb::NbComb()
    : NbBase (kSlot, kHoldSeconds)
{
}

void NbComb::allocate()
{
    // Holds one period of the lowest pitch, 20 Hz, with room to spare: 2400 + 8 samples at 48 kHz.
    line.assign (static_cast<size_t> (std::floor (sampleRate / 20.0)) + 8u, 0.0f);
    // Comes after the line is sized, since the target is limited by that size. Starting on the
    // target avoids a glide after prepare.
    delay = targetDelay();
}

float NbComb::targetDelay() const
{
    const double f = std::max (static_cast<double> (physical (kPitch)), 20.0);
    // One period in samples: 440 Hz at 48 kHz gives 109.09. The limit keeps the read inside the
    // line.
    return static_cast<float> (std::min (static_cast<double> (line.size()) - 3.0, sampleRate / f));
}

void NbComb::reset()
{
    std::fill (line.begin(), line.end(), 0.0f);
    writeIndex = 0;
    damped = 0.0f;
    clearActivity();
}

void NbComb::process (float* out, int n)
{
    if (line.empty() || ! isActive())
        return;

    const int length = static_cast<int> (line.size());
    const float target = targetDelay();
    const float g = fraction (kFeedback);
    const float a = fraction (kFeedForward);
    const float b = fraction (kBlend);
    // Damping 0 gives 20 kHz, 0.5 about 2.8 kHz and 1 gives 400 Hz.
    const double cutoff = 20000.0 * std::pow (0.02, static_cast<double> (fraction (kDamping)));
    const float dampStep = dsp::onePoleStep (cutoff, sampleRate);
    const double glide = seconds (kGlide);
    const float glideStep = 1.0f - static_cast<float> (std::exp (-1.0 / (glide * sampleRate)));
    // Offsets the level that feedback builds up: g = 0.6 gives 0.8.
    const float norm = std::sqrt (1.0f - g * g);
    const float mix = fraction (kMix);

    renderAwake (n, [&] (int from, int to) {
        for (int i = from; i < to; ++i)
        {
            const float x = input (i);
            delay += (target - delay) * glideStep;
            // Read before the write below, because the value written contains this one as
            // feedback.
            const float r = dsp::readBehind (line.data(), length, writeIndex, delay);
            damped += (r - damped) * dampStep;
            const float v = g * damped + x;
            line[static_cast<size_t> (writeIndex)] = v;
            writeIndex = writeIndex + 1 < length ? writeIndex + 1 : 0;
            const float y = (1.0f - mix) * x + mix * dsp::fast::tanh ((a * r + b * v) * norm);
            out[i] += y;
            // Watches v, the value fed to the line, so a ringing comb stays awake even where the
            // output is quiet.
            followActivity (std::abs (y) + std::abs (v));
        }
    });
}
} // namespace tarvo
