#include "machines/neighbour/NbComb.h"

#include "machines/dsp/DelayRead.h"

#include <algorithm>
#include <cmath>

namespace tarvo
{
namespace
{
constexpr double kHoldSeconds = 0.25;
constexpr double kTwoPi = 6.283185307179586;

enum : int { kPitch, kFeedback, kFeedForward, kBlend, kDamping, kGlide, kMix };

const ParamSpec kSpecs[] = {
    { "pitch", "Pitch", "PITCH", 0.5f, ParamUnit::Hertz, 20.0f, 2000.0f, true, false, 0, false, false },
    { "fdbk", "Feedback", "FDBK", 0.85f, ParamUnit::Percent, -95.0f, 95.0f, false, false, 0, false, false },
    { "ffwd", "Feedfwd", "FFWD", 0.5f, ParamUnit::Percent, -100.0f, 100.0f, false, false, 0, false, false },
    { "blnd", "Blend", "BLND", 1.0f, ParamUnit::Percent, -100.0f, 100.0f, false, false, 0, false, false },
    { "damp", "Damping", "DAMP", 0.3f, ParamUnit::Percent, 0.0f, 100.0f, false, false, 0, false, false },
    { "glide", "Glide", "GLIDE", 0.0f, ParamUnit::Milliseconds, 1.0f, 1000.0f, true, false, 0, false, false },
    { "mix", "Mix", "MIX", 1.0f, ParamUnit::Percent, 0.0f, 100.0f, false, false, 0, false, false },
};
} // namespace

const ParamLayout& NbComb::layout()
{
    static const ParamLayout l = layoutOf (kSpecs);
    return l;
}

NbComb::NbComb()
    : NbBase (layout(), kHoldSeconds)
{
}

void NbComb::allocate()
{
    line.assign (static_cast<size_t> (std::floor (sampleRate / 20.0)) + 8u, 0.0f);
    delay = targetDelay();
}

float NbComb::targetDelay() const
{
    const double f = std::max (static_cast<double> (p.physical (kPitch)), 20.0);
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
    const float g = p.fraction (kFeedback);
    const float a = p.fraction (kFeedForward);
    const float b = p.fraction (kBlend);
    const double cutoff = 20000.0 * std::pow (0.02, static_cast<double> (p.fraction (kDamping)));
    const float dampStep = 1.0f - static_cast<float> (std::exp (-kTwoPi * cutoff / sampleRate));
    const double glide = p.seconds (kGlide);
    const float glideStep = 1.0f - static_cast<float> (std::exp (-1.0 / (glide * sampleRate)));
    const float norm = std::sqrt (1.0f - g * g);
    const float mix = p.fraction (kMix);

    for (int i = 0; i < n; ++i)
    {
        const float x = input (i);
        delay += (target - delay) * glideStep;
        const float r = dsp::readBehind (line.data(), length, writeIndex, delay);
        damped += (r - damped) * dampStep;
        const float v = g * damped + x;
        line[static_cast<size_t> (writeIndex)] = v;
        writeIndex = writeIndex + 1 < length ? writeIndex + 1 : 0;
        const float y = (1.0f - mix) * x + mix * std::tanh ((a * r + b * v) * norm);
        out[i] += y;
        followActivity (std::abs (y) + std::abs (v));
    }
}
} // namespace tarvo
