/*
 * Turns a frequency and a gain into the coefficients that process reads, computed in double and
 * stored as floats, and returns early while both settings repeat.
 */
#include "engine/chain/TrackEq.h"

#include <algorithm>
#include <cmath>

namespace tarvo::dsp
{
void TrackEq::prepare (double newRate)
{
    rate = newRate;
    lastFreq = -1.0f;
    lastGain = -1000.0f;
    bypass = true;
    clear();
}

void TrackEq::clear()
{
    x1 = x2 = y1 = y2 = 0.0f;
}

void TrackEq::update (float freq, float gainDb)
{
    if (freq == lastFreq && gainDb == lastGain)
        return;

    lastFreq = freq;
    lastGain = gainDb;
    bypass = std::abs (gainDb) < 0.01f;
    if (bypass)
        return;

    constexpr double twoPi = 6.283185307179586;
    // Held between 20 Hz and 0.45 of the rate, 21600 Hz at 48 kHz, so w stays below pi and alpha
    // above zero.
    const double omega = twoPi * (freq < 20.0f ? 20.0 : std::min (static_cast<double> (freq), 0.45 * rate));
    const double w = omega / rate;
    // Divided by 40, not 20, since a is the square root of the centre gain.
    const double a = std::pow (10.0, gainDb / 40.0);
    const double alpha = std::sin (w) * 0.5;
    const double a0 = 1.0 + alpha / a;

    b0 = static_cast<float> ((1.0 + alpha * a) / a0);
    b1 = static_cast<float> (-2.0 * std::cos (w) / a0);
    b2 = static_cast<float> ((1.0 - alpha * a) / a0);
    a1 = b1;
    a2 = static_cast<float> ((1.0 - alpha / a) / a0);
}
} // namespace tarvo::dsp
