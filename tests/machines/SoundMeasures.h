#pragma once

// Measures of a rendered note as a listener meets it: brought down to the host
// rate, its onset, level, dominant frequency and the fundamental near a pitch.
#include "tests/support/SignalMeasures.h"

#include <cmath>
#include <vector>

namespace tarvo::test
{
constexpr double kPiDouble = 3.14159265358979323846;

// Low-passes x below 0.45 of the host rate and keeps every factor-th sample
// (windowed-sinc FIR with a Blackman window), as the voices' down-sampling does.
inline std::vector<float> toHostRate (const std::vector<float>& x, int factor)
{
    const int half = 24 * factor;
    const double cutoff = 0.45 / factor; // of the machine rate
    std::vector<double> taps ((size_t) (2 * half + 1));
    for (int k = -half; k <= half; ++k)
    {
        const double sinc = k == 0 ? 2.0 * cutoff : std::sin (2.0 * kPiDouble * cutoff * k) / (kPiDouble * k);
        const double phase = kPiDouble * (k + half) / half;
        const double blackman = 0.42 - 0.5 * std::cos (phase) + 0.08 * std::cos (2.0 * phase);
        taps[(size_t) (k + half)] = sinc * blackman;
    }

    std::vector<float> out;
    out.reserve (x.size() / (size_t) factor + 1);
    for (size_t i = 0; i < x.size(); i += (size_t) factor)
    {
        double sum = 0.0;
        for (int k = -half; k <= half; ++k)
        {
            const long j = (long) i - k;
            if (j >= 0 && j < (long) x.size())
                sum += taps[(size_t) (k + half)] * x[(size_t) j];
        }
        out.push_back ((float) sum);
    }
    return out;
}

// Seconds from the start to the first sample reaching 1 % of the peak (-40 dB).
inline double onsetSeconds (const std::vector<float>& x, double rate)
{
    const float threshold = 0.01f * peak (x);
    for (size_t i = 0; i < x.size(); ++i)
        if (threshold > 0.0f && std::abs (x[i]) >= threshold)
            return (double) i / rate;
    return (double) x.size() / rate;
}

// Energy of the whole run in dB (the integral of x squared over time): equal for
// the same sound rendered at any rate.
inline double levelDb (const std::vector<float>& x, double rate)
{
    double sum = 0.0;
    for (float v : x)
        sum += (double) v * v;
    return 10.0 * std::log10 (sum / rate + 1.0e-30);
}

// A Hann-windowed run whose magnitude can be read at any frequency.
class Spectrum
{
public:
    Spectrum (const std::vector<float>& x, double sampleRate) : rate (sampleRate), windowed (x.size())
    {
        const double n = (double) x.size();
        for (size_t i = 0; i < x.size(); ++i)
            windowed[i] = (0.5 - 0.5 * std::cos (2.0 * kPiDouble * (double) i / n)) * x[i];
    }

    double magnitude (double freq) const
    {
        const double c = 2.0 * std::cos (2.0 * kPiDouble * freq / rate);
        double s1 = 0.0, s2 = 0.0;
        for (double v : windowed)
        {
            const double s = v + c * s1 - s2;
            s2 = s1;
            s1 = s;
        }
        return std::sqrt (std::max (0.0, s1 * s1 + s2 * s2 - c * s1 * s2));
    }

    // The strongest frequency from low to high in steps of the given cents, refined to a tenth of a cent.
    double strongest (double low, double high, double stepCents) const
    {
        const double best = scan (low, high, stepCents);
        const double span = std::exp2 (stepCents / 1200.0);
        return scan (best / span, best * span, 0.1);
    }

private:
    double scan (double low, double high, double stepCents) const
    {
        const double step = std::exp2 (stepCents / 1200.0);
        double best = low, bestMagnitude = -1.0;
        for (double f = low; f <= high; f *= step)
        {
            const double m = magnitude (f);
            if (m > bestMagnitude)
            {
                bestMagnitude = m;
                best = f;
            }
        }
        return best;
    }

    double rate;
    std::vector<double> windowed;
};

// Cents from a reference frequency to f.
inline double centsFrom (double reference, double f) { return 1200.0 * std::log2 (f / reference); }
} // namespace tarvo::test
