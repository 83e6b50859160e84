#include "engine/HalfBandFir.h"

#include <juce_dsp/juce_dsp.h>

#include <algorithm>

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

// For output i the sample j steps old sits at line[last + i - j]: tap 2j weighs
// it with its mirror, line[i + j].
void HalfBandFir::pairSums (const Taps& t, const float* line, float* out, int n)
{
    const int last = t.order / 2;
    std::fill (out, out + n, 0.0f);
    for (size_t j = 0; j < t.pairs.size(); ++j)
    {
        const float c = t.pairs[j];
        const float* __restrict older = line + j;
        const float* __restrict newer = line + last - (int) j;
        float* __restrict sum = out;
        for (int i = 0; i < n; ++i)
            sum[i] += (older[i] + newer[i]) * c;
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
