/*
 * Turns cutoff and damping into the coefficients that svfStep reads.
 */
#include "machines/dsp/Svf.h"

#include <algorithm>
#include <cmath>

namespace tarvo::dsp
{
void Svf::set (float f, float q)
{
    setDamping (f, 1.0f / q);
}

void Svf::setDamping (float f, float damping)
{
    // A NaN also lands on 10 Hz; the cap keeps tan below its pole at half the rate.
    const double fc = f >= 10.0f ? std::min (static_cast<double> (f), 0.45 * sampleRate) : 10.0;
    const float g = static_cast<float> (std::tan (3.14159265358979323846 * fc / sampleRate));
    k = damping;
    a1 = 1.0f / (1.0f + g * (g + k));
    a2 = g * a1;
    a3 = g * a2;
}
} // namespace tarvo::dsp
