/*
 * Runs a recirculating delay line: the input plus the delayed, scaled signal goes through a
 * one-pole filter and an optional all-pass chain and is written back. The pitch follows from the
 * loop's total delay, so tune takes the filters' share off the period. allocate and the settings
 * of coefficients and stiffness must come before tune, which measures the filters with them.
 */
#include "machines/waveguide/Guide.h"

#include <algorithm>
#include <cmath>
#include <complex>
#include <iterator>

namespace tarvo::wg
{

// Reads between two slots: with a length of 10, writeIndex 2 and delay 4.5, r wraps from -2.5 to
// 7.5 and the result is the mean of slots 7 and 8.
float Guide::readDelayed() const
{
    const int length = (int) buffer.size();
    double r = (double) writeIndex - (double) delay;
    while (r < 0.0)
        r += length;

    int i = (int) r;
    const float fraction = (float) (r - i);
    if (i >= length)
        i -= length;
    const int j = (i + 1) % length;
    return buffer[(size_t) i] + (buffer[(size_t) j] - buffer[(size_t) i]) * fraction;
}

float Guide::disperse (float y)
{
    const float c = allpassCoefficient;
    for (int s = 0; s < kAllpassSections; ++s)
    {
        const float out = c * y + allpassIn[s] - c * allpassOut[s];
        allpassIn[s] = y;
        allpassOut[s] = out;
        y = out;
    }
    return y;
}

float Guide::process (float x)
{
    if (buffer.empty())
        return 0.0f;

    // The filters act before the delay: the same loop, heard one period sooner.
    const float result = feedback * readDelayed();

    lossState += (x + result - lossState) * lossCoefficient;
    float y = lossState;

    if (stiffness > 0.0f)
        y = disperse (y);

    buffer[(size_t) writeIndex] = y;
    writeIndex = (writeIndex + 1) % (int) buffer.size();
    ahead = feedback * y;
    return result;
}

namespace
{
constexpr double kTwoPi = 6.283185307179586;
constexpr float kShortestLoop = 2.0f;
constexpr int kEaseSteps = 24;

// Phase delay in samples of a one-sample filter section with response h at omega.
double phaseDelay (std::complex<double> h, double omega) { return -std::arg (h) / omega; }
} // namespace

double Guide::filterDelay (double omega) const
{
    const std::complex<double> z1 = std::polar (1.0, -omega);
    const double a = lossCoefficient;
    double samples = phaseDelay (a / (1.0 - (1.0 - a) * z1), omega);
    if (stiffness > 0.0f)
    {
        const double c = allpassCoefficient;
        // Taken for one section and multiplied, because std::arg wraps at pi and the phase of the
        // whole chain can go past that.
        samples += kAllpassSections * phaseDelay ((c + z1) / (1.0 + c * z1), omega);
    }
    return samples;
}

void Guide::tune (float frequency)
{
    const float f = std::max (frequency, 1.0f);
    const double omega = kTwoPi * f / sampleRate;
    const double room = sampleRate / f - kShortestLoop;

    // The chain's delay grows with the coefficient's magnitude: halve the step towards the fit.
    if (stiffness > 0.0f && filterDelay (omega) > room)
    {
        // At 0 each section still delays by one sample, 12 in all. If nothing larger fits, the
        // coefficient ends at 0 and loopDelay's lower limit may take over.
        float fits = 0.0f, fails = allpassCoefficient;
        for (int i = 0; i < kEaseSteps; ++i)
        {
            allpassCoefficient = 0.5f * (fits + fails);
            (filterDelay (omega) > room ? fails : fits) = allpassCoefficient;
        }
        // Takes the last value that fitted, as the last midpoint may not have.
        allpassCoefficient = fits;
    }

    delay = loopDelay (sampleRate, f, (int) buffer.size(), filterDelay (omega));
}

void Guide::allocate (int length)
{
    buffer.assign ((size_t) std::max (length, 1), 0.0f);
    // Also returns writeIndex to 0, since the old index could lie outside a shorter line.
    clear();
}

void Guide::clear()
{
    std::fill (buffer.begin(), buffer.end(), 0.0f);
    writeIndex = 0;
    lossState = 0.0f;
    ahead = 0.0f;
    std::fill (std::begin (allpassIn), std::end (allpassIn), 0.0f);
    std::fill (std::begin (allpassOut), std::end (allpassOut), 0.0f);
}

float loopDelay (double sampleRate, float frequency, int bufferLength, double filterSamples)
{
    const float period = (float) (sampleRate / std::max (frequency, 1.0f) - filterSamples);
    return period < kShortestLoop ? kShortestLoop : std::min (period, (float) bufferLength - 3.0f);
}

float loopFeedback (float t60, float frequency)
{
    // Counts the trips round the loop during the decay: 0.5 s at 200 Hz is 100 passes, so the gain
    // is 0.001 to the power 0.01, about 0.933.
    const float passes = std::max (1.0f, std::max (t60, 0.01f) * frequency);
    return std::min (0.9995f, std::pow (0.001f, 1.0f / passes));
}

int32_t combDelay (float position, double sampleRate, float frequency, int bufferLength)
{
    // At 48000 Hz a 200 Hz period is 240 samples, so position 0.5 gives 0.26 * 240 = 62.4, rounded
    // to 62.
    const float share = 0.02f + 0.48f * position;
    const long delay = std::lround (share * sampleRate / std::max (frequency, 1.0f));
    return delay > 0 ? (int32_t) std::min (delay, (long) bufferLength - 1) : 1;
}

} // namespace tarvo::wg
