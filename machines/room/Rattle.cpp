/*
 * Makes a stream of decaying rings at random moments. set() computes the two-pole coefficients,
 * process() draws noise to decide on an impact and then sums the resonators, and strike() restarts
 * the next one in rotation. The owner raises strikePending to get an impact on the next sample.
 */
#include "machines/room/Rattle.h"

#include <algorithm>
#include <cmath>

namespace tarvo::room
{
namespace
{
// Detuning of each resonator at full spread.
constexpr float kDetune[Rattle::kResonators] = { -0.12f, -0.05f, 0.02f, 0.09f, 0.16f, 0.23f };
} // namespace

void Rattle::set (float rate, float frequency, float decayMs, float spread)
{
    impactRate = std::max (rate, 0.0f);
    const double sr = sampleRate;
    // The pole radius whose ring falls to 0.001 (60 dB) in decayMs, as -6.9078 is ln 0.001.
    const float r = static_cast<float> (std::exp (-6.9078 / (std::max (decayMs, 0.5f) * 0.001 * sr)));
    for (size_t j = 0; j < resonators.size(); ++j)
    {
        auto& res = resonators[j];
        const float f = frequency * (1.0f + kDetune[j] * spread);
        const double tuned = f < 20.0f ? 20.0 : std::min (static_cast<double> (f), 0.45 * sr);
        const double omega = 2.0 * 3.14159265358979323846 * tuned / sr;
        res.b2 = -r * r;
        res.b1 = 2.0f * r * static_cast<float> (std::cos (omega));
        res.gain = std::max (static_cast<float> (std::sin (omega)), 0.0001f);
    }
}

float Rattle::process (float level)
{
    const float lv = std::clamp (level, 0.0f, 1.0f);
    const float p = impactRate * lv;
    if (strikePending)
    {
        strikePending = false;
        strike (lv);
    }
    if (p > 0.0f)
    {
        const float u = dsp::nextNoise (rng);
        // For noise uniform over -1..1 the chance per sample is p / sampleRate: 480 impacts per
        // second at 48 kHz gives a threshold of -0.98, or 1 in 100.
        if (2.0f * p / static_cast<float> (sampleRate) - 1.0f > u)
            strike (level);
    }

    float sum = 0.0f;
    for (auto& res : resonators)
    {
        const float y = res.b1 * res.y1 + res.b2 * res.y2;
        res.y2 = res.y1;
        res.y1 = y;
        sum += y;
    }
    return sum;
}

void Rattle::strike (float amplitude)
{
    auto& res = resonators[(size_t) nextIndex];
    // Starting from sin(omega) lets a slowly decaying ring peak near amplitude at low and high
    // pitches alike.
    res.y1 = amplitude * res.gain;
    res.y2 = 0.0f;
    nextIndex = nextIndex >= kResonators - 1 ? 0 : nextIndex + 1;
}

void Rattle::clearStates()
{
    for (auto& res : resonators)
        res.y1 = res.y2 = 0.0f;
    nextIndex = 0;
    strikePending = false;
}
} // namespace tarvo::room
