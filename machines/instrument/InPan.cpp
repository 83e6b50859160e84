/*
 * Drives a bank of tuned resonators with a decaying noise burst. trigger tunes the bank and
 * derives the burst's length and brightness from the hardness; process passes the noise through
 * two one-pole low-passes into the bank, until both the burst and the output follower have died
 * away. prepare comes first, as it gives the bank its sample rate.
 */
#include "machines/instrument/InPan.h"

#include "machines/dsp/Noise.h"
#include "machines/dsp/Oscillators.h"

#include <algorithm>
#include <cmath>

namespace tarvo
{
namespace
{
constexpr std::uint32_t kNoteSeed = 39441u;
constexpr float kExciterEnd = 1.0e-6f;
constexpr float kEndLevel = 1.0e-5f;

enum : int { kPitch, kDecay, kHardness, kTune, kPosition, kDamping };

constexpr int kSlot = 58;
} // namespace

InPan::InPan()
    : CatalogueMachine (kSlot, 192000.0)
{
}

void InPan::prepare (double rate, int /*maxBlock*/)
{
    sampleRate = rate;
    bank.setSampleRate (rate);
    reset();
}

void InPan::reset()
{
    bank.clear();
    exciter = 0.0f;
    low1 = low2 = 0.0f;
    peak = 0.0f;
    active = false;
}

void InPan::trigger (float velocity)
{
    bank.set (physical (kPitch), instrument::kPan, fraction (kTune), static_cast<float> (seconds (kDecay)),
              fraction (kDamping), fraction (kPosition), false);
    const double hard = fraction (kHardness);
    exciter = clampUnit (velocity);
    // From hardness 0 to 1 the burst's time constant shrinks from 6 ms to 0.4 ms, and the cutoff
    // set below rises from 120 Hz to 12 kHz.
    exciterDecay = static_cast<float> (std::exp (-1.0 / std::max (0.006 * std::pow (1.0 / 15.0, hard) * sampleRate, 1.0)));
    lowStep = 1.0f - static_cast<float> (std::exp (-dsp::kTwoPi * 120.0 * std::pow (100.0, hard) / sampleRate));
    noise = kNoteSeed;
    // Starts high so that a strike is not taken for silence before the bank has responded.
    peak = 1.0f;
    active = true;
}

void InPan::process (float* out, int n)
{
    if (! active)
        return;

    for (int i = 0; i < n; ++i)
    {
        float e = 0.0f;
        if (exciter > kExciterEnd)
        {
            e = dsp::nextNoise (noise) * exciter;
            exciter *= exciterDecay;
        }
        low1 += (e - low1) * lowStep;
        low2 += (low1 - low2) * lowStep;
        const float y = 6.0f * bank.process (low2);
        out[i] += y;
        peak = std::max (0.9995f * peak, std::abs (y));
        // On the sample it falls silent, whatever the block. An exciter resting
        // at exactly the threshold no longer moves: it counts as spent.
        if (peak < kEndLevel && exciter <= kExciterEnd)
        {
            active = false;
            return;
        }
    }
}
} // namespace tarvo
