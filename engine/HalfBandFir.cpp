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
// Lanes of floats (GCC and Clang vector extension): four for SSE, eight for AVX.
using Lanes4 = float __attribute__ ((vector_size (16)));
using Lanes8 = float __attribute__ ((vector_size (32)));

// The pair at p and q, summed (a vector is never returned: the wide one would
// change the calling convention of a function built without AVX).
template <typename Lanes>
__attribute__ ((always_inline)) inline void addPair (Lanes& sum, const float* p, const float* q, float c)
{
    Lanes a, b;
    std::memcpy (&a, p, sizeof (a));
    std::memcpy (&b, q, sizeof (b));
    sum += (a + b) * c;
}

// For output i the sample j steps old sits at line[last + i - j]: tap 2j weighs
// it with its mirror, line[i + j]. Runs of four vectors of outputs sum in
// registers over all taps, each output in the same order as one at a time, so
// any width gives the same bits.
template <typename Lanes>
__attribute__ ((always_inline)) inline void sumPairs (const float* coefficients, int taps, int last, const float* line,
                                                      float* out, int n)
{
    constexpr int w = (int) (sizeof (Lanes) / sizeof (float));
    int i = 0;
    for (; i + 4 * w <= n; i += 4 * w)
    {
        Lanes a0 {}, a1 {}, a2 {}, a3 {};
        for (int j = 0; j < taps; ++j)
        {
            const float c = coefficients[j];
            const float* older = line + i + j;
            const float* newer = line + i + last - j;
            addPair (a0, older, newer, c);
            addPair (a1, older + w, newer + w, c);
            addPair (a2, older + 2 * w, newer + 2 * w, c);
            addPair (a3, older + 3 * w, newer + 3 * w, c);
        }
        std::memcpy (out + i, &a0, sizeof (a0));
        std::memcpy (out + i + w, &a1, sizeof (a1));
        std::memcpy (out + i + 2 * w, &a2, sizeof (a2));
        std::memcpy (out + i + 3 * w, &a3, sizeof (a3));
    }
    for (; i < n; ++i)
    {
        float acc = 0.0f;
        for (int j = 0; j < taps; ++j)
            acc += (line[i + j] + line[i + last - j]) * coefficients[j];
        out[i] = acc;
    }
}

void sumPairsSse (const float* coefficients, int taps, int last, const float* line, float* out, int n)
{
    sumPairs<Lanes4> (coefficients, taps, last, line, out, n);
}

#if defined(__x86_64__) || defined(__i386__)
// The same sums eight at a time where the processor has AVX (no fused
// multiply-add: the bits stay those of the four-lane sums).
__attribute__ ((target ("avx"))) void sumPairsAvx (const float* coefficients, int taps, int last, const float* line,
                                                   float* out, int n)
{
    sumPairs<Lanes8> (coefficients, taps, last, line, out, n);
}
#endif

using SumPairs = void (*) (const float*, int, int, const float*, float*, int);

SumPairs chooseSumPairs()
{
#if defined(__x86_64__) || defined(__i386__)
    __builtin_cpu_init(); // this may run before the constructors that would call it
    if (__builtin_cpu_supports ("avx"))
        return &sumPairsAvx;
#endif
    return &sumPairsSse;
}

const SumPairs kSumPairs = chooseSumPairs();
} // namespace

void HalfBandFir::pairSums (const Taps& t, const float* line, float* out, int n)
{
    kSumPairs (t.pairs.data(), (int) t.pairs.size(), t.order / 2, line, out, n);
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
