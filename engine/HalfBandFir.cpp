#include "engine/HalfBandFir.h"

#include <juce_dsp/juce_dsp.h>

#include <algorithm>
#include <cstring>

namespace tarvo
{
HalfBandFir::HalfBandFir (float widthUp, float stopDbUp, float widthDown, float stopDbDown, int maxLow)
    : upTaps (design (widthUp, stopDbUp)), downTaps (design (widthDown, stopDbDown)), sums ((size_t) maxLow, 0.0f)
{
    upLine.resize (upTaps.order / 2, maxLow);
    downEven.resize (downTaps.order / 2, maxLow);
    downOdd.resize (downTaps.order / 4 + 1, maxLow);
}

HalfBandFir::Taps HalfBandFir::design (float width, float stopDb)
{
    const auto coefficients = juce::dsp::FilterDesign<float>::designFIRLowpassHalfBandEquirippleMethod (width, stopDb);
    const float* fir = coefficients->getRawCoefficients();
    Taps t;
    t.order = (int) coefficients->getFilterOrder();
    const int half = t.order / 2;
    for (int k = 0; k < half; k += 2)
        t.pairs.push_back (fir[k]);
    t.centre = fir[half];
    return t;
}

void HalfBandFir::Line::resize (int older, int maxBlock)
{
    history = older;
    samples.assign ((size_t) (older + maxBlock), 0.0f);
}

void HalfBandFir::Line::clear() { std::fill (samples.begin(), samples.end(), 0.0f); }

void HalfBandFir::Line::advance (int n)
{
    std::copy (samples.begin() + n, samples.begin() + n + history, samples.begin());
}

void HalfBandFir::reset()
{
    upLine.clear();
    downEven.clear();
    downOdd.clear();
}

float HalfBandFir::latency() const
{
    return 0.5f * (float) (upTaps.order + downTaps.order);
}

namespace
{
// Four lanes of floats (GCC and Clang vector extension).
using Lanes = float __attribute__ ((vector_size (16)));

Lanes loadLanes (const float* p)
{
    Lanes v;
    std::memcpy (&v, p, sizeof (v));
    return v;
}
} // namespace

// For output i the sample j steps old sits at line[last + i - j]: tap 2j weighs
// it with its mirror, line[i + j]. Runs of 16 outputs sum in registers over
// all taps, in the same order as one output at a time.
void HalfBandFir::pairSums (const Taps& t, const float* line, float* out, int n)
{
    const int last = t.order / 2;
    const int taps = (int) t.pairs.size();
    const float* coefficients = t.pairs.data();
    int i = 0;
    for (; i + 16 <= n; i += 16)
    {
        Lanes a0 {}, a1 {}, a2 {}, a3 {};
        for (int j = 0; j < taps; ++j)
        {
            const float c = coefficients[j];
            const float* older = line + i + j;
            const float* newer = line + i + last - j;
            a0 += (loadLanes (older) + loadLanes (newer)) * c;
            a1 += (loadLanes (older + 4) + loadLanes (newer + 4)) * c;
            a2 += (loadLanes (older + 8) + loadLanes (newer + 8)) * c;
            a3 += (loadLanes (older + 12) + loadLanes (newer + 12)) * c;
        }
        std::memcpy (out + i, &a0, sizeof (a0));
        std::memcpy (out + i + 4, &a1, sizeof (a1));
        std::memcpy (out + i + 8, &a2, sizeof (a2));
        std::memcpy (out + i + 12, &a3, sizeof (a3));
    }
    for (; i < n; ++i)
    {
        float acc = 0.0f;
        for (int j = 0; j < taps; ++j)
            acc += (line[i + j] + line[i + last - j]) * coefficients[j];
        out[i] = acc;
    }
}

void HalfBandFir::up (const float* in, float* out, int n)
{
    float* block = upLine.block();
    for (int i = 0; i < n; ++i)
        block[i] = 2.0f * in[i];
    pairSums (upTaps, upLine.samples.data(), sums.data(), n);
    const float* centre = block - upTaps.order / 4; // the centre tap's sample
    for (int i = 0; i < n; ++i)
    {
        out[2 * i] = sums[(size_t) i];
        out[2 * i + 1] = centre[i] * upTaps.centre;
    }
    upLine.advance (n);
}

void HalfBandFir::down (const float* in, float* out, int n)
{
    float* even = downEven.block();
    float* odd = downOdd.block();
    for (int i = 0; i < n; ++i)
    {
        even[i] = in[2 * i];
        odd[i] = in[2 * i + 1];
    }
    pairSums (downTaps, downEven.samples.data(), sums.data(), n);
    const float* delayed = downOdd.samples.data(); // the odd samples order / 4 + 1 steps back
    for (int i = 0; i < n; ++i)
        out[i] = sums[(size_t) i] + delayed[i] * downTaps.centre;
    downEven.advance (n);
    downOdd.advance (n);
}
} // namespace tarvo
