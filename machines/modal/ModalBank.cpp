#include "machines/modal/ModalBank.h"

#include <algorithm>
#include <cmath>
#include <iterator>

namespace tarvo::modal
{

namespace
{
constexpr float kPi = 3.14159265f;
constexpr float kLn1000 = 6.9078f;
constexpr float kMinQ = 0.7f;
constexpr float kMaxQ = 2000.0f;
// A struck mode rings with the square root of the rate: its gain, exact at this
// rate, follows the root so a sound keeps its level at any rate.
constexpr double kLoudnessRate = 192000.0;
} // namespace

void Bank::set (float frequency, const float* ratios, float tune, float decay, float damp,
                float oddGain, bool resetStates)
{
    const float shortening = 1.0f - 0.85f * damp;

    for (int m = 0; m < kModes; ++m)
    {
        const float harmonic = (float) (m + 1);
        const float ratio = harmonic + (ratios[m] - harmonic) * tune;
        const float fm = frequency * ratio;
        const float tm = decay * std::pow (shortening, (float) m);
        const float q = std::clamp (kPi * fm * tm / kLn1000, kMinQ, kMaxQ);

        modes[m].set (fm, q);
        a1[m] = modes[m].a1;
        a2[m] = modes[m].a2;
        a3[m] = modes[m].a3;
        if (resetStates)
            state1[m] = state2[m] = 0.0f;

        // The gain follows the mode's own frequency even where the filter
        // clamps it; a mode at 0 Hz or below cannot ring and stays silent.
        float gain = fm > 0.0f ? (float) (std::sqrt (sampleRate * kLoudnessRate) / (960.0 * (double) fm)) : 0.0f;
        if (m == 1 || m == 3)
            gain *= oddGain;
        gains[m] = gain;
    }
    inputWeight = 0.0f;
    for (int m = 0; m < kModes; ++m)
    {
        restWeight1[m] = gains[m] * a1[m];
        restWeight2[m] = gains[m] * a2[m];
        inputWeight += gains[m] * a2[m];
    }
}

void Bank::setSampleRate (double rate)
{
    sampleRate = rate;
    for (auto& mode : modes)
        mode.sampleRate = rate;
}

void Bank::clearStates()
{
    std::fill (std::begin (state1), std::end (state1), 0.0f);
    std::fill (std::begin (state2), std::end (state2), 0.0f);
}

void Bank::clear()
{
    clearStates();
    std::fill (std::begin (gains), std::end (gains), 0.0f);
    std::fill (std::begin (restWeight1), std::end (restWeight1), 0.0f);
    std::fill (std::begin (restWeight2), std::end (restWeight2), 0.0f);
    inputWeight = 0.0f;
}

} // namespace tarvo::modal
