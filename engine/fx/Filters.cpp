/*
 * Turns frequency, gain and Q into the coefficients that the per-sample tick functions run on.
 * Biquad designs are computed in double precision, then divided by a0 so that tick needs no a0
 * term. Neither set function touches the signal history, so a filter can be retuned while it runs.
 */
#include "engine/fx/Filters.h"

#include <algorithm>
#include <cmath>

namespace tarvo::fx
{
namespace
{
constexpr double kTwoPi = 6.283185307179586476925286766559;

struct Coefficients
{
    double b0, b1, b2, a0, a1, a2;
};

Coefficients peakCoefficients (double a, double cosW, double sinW, float q)
{
    // The floor of 0.1 on q keeps this division finite when q is zero or negative.
    const double alpha = sinW / (2.0 * std::max (static_cast<double> (q), 0.1));
    return { 1.0 + alpha * a, -2.0 * cosW, 1.0 - alpha * a, 1.0 + alpha / a, -2.0 * cosW, 1.0 - alpha / a };
}

// The cookbook's shelves with slope 1; high = true mirrors the low shelf.
Coefficients shelfCoefficients (double a, double cosW, double sinW, bool high)
{
    // With s = -1 every cosW term changes sign, and so do b1 and a1 as a whole.
    const double s = high ? -1.0 : 1.0;
    const double k = std::sqrt (2.0) * std::sqrt (a) * sinW;
    const double up = a + 1.0, down = a - 1.0;
    return { a * (up - s * down * cosW + k),
             2.0 * s * a * (down - s * up * cosW),
             a * (up - s * down * cosW - k),
             up + s * down * cosW + k,
             -2.0 * s * (down + s * up * cosW),
             up + s * down * cosW - k };
}
} // namespace

void OnePole::set (bool isOn, bool isHighPass, float setting)
{
    on = isOn;
    if (! on)
        return;
    highPass = isHighPass;
    // At 48 kHz the ceiling is 21600 Hz, which stays below half the sample rate.
    const double fc = setting < 5.0f ? 5.0 : std::min (static_cast<double> (setting), 0.45 * sampleRate);
    g = static_cast<float> (1.0 - std::exp (-kTwoPi * fc / sampleRate));
}

void Biquad::set (Shape f, float frequency, float gainDb, float q)
{
    // sampleRate is not compared, so after a rate change forget must run first or the old
    // coefficients stay.
    if (f == shape && frequency == lastFrequency && gainDb == lastGain && q == lastQ)
        return;
    shape = f;
    lastFrequency = frequency;
    lastGain = gainDb;
    lastQ = q;
    active = gainDb != 0.0f;
    if (! active)
        return;

    // a is the square root of the linear gain: 40 dB gives a = 10, and a peak's gain at its centre
    // is a * a = 100.
    const double a = std::pow (10.0, gainDb / 40.0);
    const double fc = frequency < 10.0f ? 10.0 : std::min (static_cast<double> (frequency), 0.45 * sampleRate);
    const double w = kTwoPi * fc / sampleRate;
    const auto c = f == peak ? peakCoefficients (a, std::cos (w), std::sin (w), q)
                             : shelfCoefficients (a, std::cos (w), std::sin (w), f == highShelf);
    b0 = static_cast<float> (c.b0 / c.a0);
    b1 = static_cast<float> (c.b1 / c.a0);
    b2 = static_cast<float> (c.b2 / c.a0);
    a1 = static_cast<float> (c.a1 / c.a0);
    a2 = static_cast<float> (c.a2 / c.a0);
}

void Biquad::forget()
{
    // shape can stay as it is, since one differing value is enough to make set recompute.
    lastFrequency = -1.0f;
    lastGain = -1000.0f;
    lastQ = -1.0f;
}
} // namespace tarvo::fx
