/*
 * Distorts the neighbour's sound in a fixed chain: drive, one of four waveshapers, removal of the
 * constant offset, optional quantising, tone filter, output gain and dry/wet mix. The settings are
 * worked out once per block; the offset tracker and the tone filter are the state that runs on
 * between blocks.
 */
#include "machines/neighbour/NbDist.h"

#include "machines/dsp/Envelope.h"
#include "machines/dsp/FastMath.h"

#include <algorithm>
#include <cmath>

namespace tarvo
{
namespace
{
constexpr double kHoldSeconds = 0.05;

enum : int { kMode, kDrive, kTone, kCrush, kLevel, kMix };

constexpr int kSlot = 55;

// The nearest multiple of q, halves away from zero.
float crushed (float s, float q) { return std::round (s / q) * q; }
} // namespace

NbDist::NbDist()
    : NbBase (kSlot, kHoldSeconds)
{
}

void NbDist::reset()
{
    tone = 0.0f;
    dc = 0.0;
    clearActivity();
}

float NbDist::shape (int mode, float u)
{
    switch (mode)
    {
        case 1:
        {
            const float c = std::clamp (u, -1.0f, 1.0f);
            // Reaches 1 at c = 1 with slope 0, so the curve runs smoothly into the clamp.
            return c * (1.5f - 0.5f * c * c);
        }
        case 2:
        {
            const float v = u + 0.5f;
            // The negative side saturates at -0.6 instead of -1, yet both halves have slope 1 at v
            // = 0 and join without a kink. Silence maps to tanh(0.5), an offset that process
            // subtracts later.
            return v >= 0.0f ? dsp::fast::tanh (v) : 0.6f * dsp::fast::tanh (v / 0.6f);
        }
        case 3:
        {
            const float t = 0.25f * u + 0.25f;
            // A triangle with period 4 in u that folds instead of clipping: u = 0 gives 0, 1 gives
            // -1, 2 gives 0 and 3 gives 1.
            return 4.0f * std::abs (t - std::floor (t) - 0.5f) - 1.0f;
        }
        default:
            return dsp::fast::tanh (u);
    }
}

void NbDist::process (float* out, int n)
{
    if (! isActive())
        return;

    const int mode = whole (kMode);
    const float drive = std::pow (10.0f, 36.0f * fraction (kDrive) / 20.0f);
    const float tau = fraction (kTone);
    // Below 0 the cutoff falls from 18 kHz to 800 Hz at -1; 800 x 22.5 = 18000, so it joins the
    // fixed value evenly.
    const double toneCutoff = tau < 0.0f ? 800.0 * std::pow (22.5, static_cast<double> (tau) + 1.0) : 18000.0;
    const float toneStep = dsp::onePoleStep (toneCutoff, sampleRate);
    const float brightness = std::max (tau, 0.0f);
    const float crush = fraction (kCrush);
    // The quantising step doubles with each 1/14 of crush, up to 0.5 at 1; 0 switches it off.
    const float step = crush > 0.0f ? std::exp2 (14.0f * crush - 15.0f) : 0.0f;
    const float level = std::pow (10.0f, physical (kLevel) / 20.0f);
    // Compensates for the drive by its root, down to a floor of 0.25 that is reached at a drive of
    // 16.
    const float outGain = std::max (0.25f, 1.0f / std::sqrt (drive)) * level * (mode == 3 ? 0.7f : 1.0f);
    const float dcStep = dsp::onePoleStep (10.0, sampleRate);
    const float mix = fraction (kMix);

    renderAwake (n, [&] (int from, int to) {
        for (int i = from; i < to; ++i)
        {
            const float x = input (i);
            const float s = shape (mode, drive * x);
            // A slow 10 Hz average follows the offset, and subtracting it acts as a high-pass.
            dc += (s - dc) * dcStep;
            float s1 = static_cast<float> (s - dc);
            if (step > 0.0f)
                s1 = crushed (s1, step);
            tone += (s1 - tone) * toneStep;
            // Blends the part removed by the low-pass back in; at brightness 1 this gives s1
            // unfiltered.
            const float s2 = tone + brightness * (s1 - tone);
            const float y = (1.0f - mix) * x + mix * outGain * s2;
            out[i] += y;
            followActivity (std::abs (x) + std::abs (y));
        }
    });
}
} // namespace tarvo
