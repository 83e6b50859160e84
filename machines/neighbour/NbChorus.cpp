/*
 * Runs the neighbour's sound through a circular delay line read by one to three swept voices. The
 * voices' mean passes a one-pole low-pass, whose output is both the wet signal and the feedback
 * written with the next input sample. Line, phases and filter state carry over between blocks, and
 * the parameters are read once per block.
 */
#include "machines/neighbour/NbChorus.h"

#include "machines/dsp/DelayRead.h"
#include "machines/dsp/Envelope.h"
#include "machines/dsp/Oscillators.h"

#include <algorithm>
#include <cmath>

namespace tarvo
{
namespace
{
// Outlasts the longest delay, 12 + 6 = 18 ms at depth 1, so the machine does not fall asleep
// before the last input has come out of the line.
constexpr double kHoldSeconds = 0.08;
constexpr float kHalfPi = 1.57079633f;

enum : int { kMode, kRate, kDepth, kTone, kFeedback, kMix };

constexpr int kSlot = 56;

// The voice's sweep position -1..1 at LFO phase p (triangle, plus a faster sine in mode 2).
float modulation (int mode, int voice, double phase1, double phase2)
{
    // Spreads the voices evenly over the cycle: 0 and 1/2 for two voices, 0, 1/3 and 2/3 for
    // three.
    const double offset = mode == 1 ? voice / 2.0 : voice / 3.0;
    double p = phase1 + offset;
    p -= std::floor (p);
    // Rises from -1 at p = 0 to 1 at p = 0.5, then falls back to -1.
    const float triangle = static_cast<float> (p < 0.5 ? 4.0 * p - 1.0 : 3.0 - 4.0 * p);
    if (mode < 2)
        return triangle;
    return 0.75f * triangle + 0.25f * dsp::polySine (static_cast<float> (phase2 + voice / 3.0));
}
} // namespace

NbChorus::NbChorus()
    : NbBase (kSlot, kHoldSeconds)
{
}

void NbChorus::allocate()
{
    // 50 ms and a few spare samples: 2408 at 48 kHz, where the longest sweep reaches 864.
    line.assign (static_cast<size_t> (std::floor (0.05 * sampleRate)) + 8u, 0.0f);
}

void NbChorus::reset()
{
    std::fill (line.begin(), line.end(), 0.0f);
    writeIndex = 0;
    phase1 = phase2 = 0.0;
    tone = fedBack = 0.0f;
    clearActivity();
}

void NbChorus::process (float* out, int n)
{
    if (line.empty() || ! isActive())
        return;

    const int length = static_cast<int> (line.size());
    const int mode = whole (kMode);
    const int voices = mode + 1;
    const float baseDelay = static_cast<float> ((mode < 2 ? 0.012 : 0.008) * sampleRate);
    const float sweep = static_cast<float> (fraction (kDepth) * (mode < 2 ? 0.006 : 0.003) * sampleRate);
    const double step1 = static_cast<double> (physical (kRate)) / sampleRate;
    const double step2 = 6.37 * step1;
    // The tone control lowers the cutoff by up to three octaves, from 16 kHz at 0 to 2 kHz at 1.
    const double toneCutoff = 16000.0 * std::exp2 (-3.0 * static_cast<double> (fraction (kTone)));
    const float toneStep = dsp::onePoleStep (toneCutoff, sampleRate);
    const float feedback = fraction (kFeedback);
    const float mix = fraction (kMix);
    // Equal-power crossfade: at mix 0.5 both gains are 0.707, and their squares sum to 1 at any
    // mix.
    const float wet = std::sin (mix * kHalfPi);
    const float dry = std::cos (mix * kHalfPi);

    renderAwake (n, [&] (int from, int to) {
        for (int i = from; i < to; ++i)
        {
            const float x = input (i);
            // fedBack still holds the previous sample's filtered output here, which keeps the loop
            // computable.
            line[static_cast<size_t> (writeIndex)] = feedback * fedBack + x;
            float sum = 0.0f;
            for (int k = 0; k < voices; ++k)
            {
                const float delay = baseDelay + sweep * modulation (mode, k, phase1, phase2);
                sum += dsp::readBehind (line.data(), length, writeIndex, delay);
            }
            tone += (sum / static_cast<float> (voices) - tone) * toneStep;
            fedBack = tone;
            dsp::advancePhase (phase1, step1);
            dsp::advancePhase (phase2, step2);
            const float y = dry * x + wet * tone;
            out[i] += y;
            writeIndex = writeIndex + 1 < length ? writeIndex + 1 : 0;
            followActivity (std::abs (x) + std::abs (y));
        }
    });
}
} // namespace tarvo
