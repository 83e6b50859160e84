#include "engine/VoiceOversampler.h"

#include <juce_dsp/juce_dsp.h>

#include <algorithm>
#include <cstdint>
#include <cstring>

namespace tarvo
{
namespace
{
// Outputs summed side by side: each keeps its own order of operations.
constexpr int kLanes = 8;

// The design of JUCE's FIR equiripple stages below maximum quality: the first
// stage's transitions are half as wide, and each stage's stopbands 8 dB higher
// than the previous one's.
struct StageDesign
{
    float transitionUp, stopbandUp, transitionDown, stopbandDown;
};

StageDesign stageDesign (int n)
{
    const float narrow = n == 0 ? 0.5f : 1.0f;
    return { 0.12f * narrow, -70.0f + 8.0f * (float) n, 0.15f * narrow, -60.0f + 8.0f * (float) n };
}

HalfBandStage makeStage (int n, int maxInput)
{
    const StageDesign d = stageDesign (n);
    return { d.transitionUp, d.stopbandUp, d.transitionDown, d.stopbandDown, maxInput };
}

// out[i] = sum over pairs p, in order, of (x[i - history + p] + x[i - p]) * pairs[p],
// started from 0, for x with `history` past samples before x[0].
void pairSums (const float* x, const std::vector<float>& pairs, int history, float* out, int n)
{
    const int count = static_cast<int> (pairs.size());
    int i = 0;
    for (; i + kLanes <= n; i += kLanes)
    {
        float acc[kLanes] {};
        for (int p = 0; p < count; ++p)
        {
            const float* a = x + i - history + p;
            const float* b = x + i - p;
            const float c = pairs[(size_t) p];
            for (int l = 0; l < kLanes; ++l)
                acc[l] += (a[l] + b[l]) * c;
        }
        std::copy (acc, acc + kLanes, out + i);
    }
    for (; i < n; ++i)
    {
        float acc = 0.0f;
        for (int p = 0; p < count; ++p)
            acc += (x[i - history + p] + x[i - p]) * pairs[(size_t) p];
        out[i] = acc;
    }
}

// Moves the last `history` samples of x[0 .. history + n) to its front.
void keepHistory (std::vector<float>& x, int history, int n)
{
    if (n > 0)
        std::copy (x.begin() + n, x.begin() + n + history, x.begin());
}
} // namespace

// ---------------------------------------------------------------------------- stage

HalfBandStage::Taps HalfBandStage::design (float transition, float stopband)
{
    auto fir = juce::dsp::FilterDesign<float>::designFIRLowpassHalfBandEquirippleMethod (transition, stopband);
    const int length = static_cast<int> (fir->getFilterOrder()) + 1;
    jassert (length % 4 == 3); // the odd output's tap sits on an even position
    const int half = length / 2;
    const float* c = fir->getRawCoefficients();

    Taps taps;
    taps.history = half;
    for (int k = 0; k < half; k += 2)
        taps.pairs.push_back (c[k]);
    taps.centre = c[half];
    return taps;
}

HalfBandStage::HalfBandStage (float transitionUp, float stopbandUp, float transitionDown, float stopbandDown, int maxInput)
    : upTaps (design (transitionUp, stopbandUp)),
      downTaps (design (transitionDown, stopbandDown))
{
    // The shift-register stage reads its odd output from the middle of the
    // even-tap line, and delays the odd inputs of the downsampler in a ring
    // one longer than a quarter of the filter.
    centreDelayUp = (upTaps.history - 1) / 2;
    centreDelayDown = downTaps.history / 2 + 1;
    upHistory.assign ((size_t) (upTaps.history + maxInput), 0.0f);
    evens.assign ((size_t) (downTaps.history + maxInput), 0.0f);
    odds.assign ((size_t) (centreDelayDown + maxInput), 0.0f);
}

void HalfBandStage::reset()
{
    std::fill (upHistory.begin(), upHistory.end(), 0.0f);
    std::fill (evens.begin(), evens.end(), 0.0f);
    std::fill (odds.begin(), odds.end(), 0.0f);
}

bool HalfBandStage::upStateClear() const
{
    for (int i = 0; i < upTaps.history; ++i)
    {
        std::uint32_t bits;
        std::memcpy (&bits, &upHistory[(size_t) i], sizeof bits);
        if (bits != 0u)
            return false;
    }
    return true;
}

void HalfBandStage::up (const float* input, float* output, int n)
{
    float* x = upHistory.data() + upTaps.history;
    for (int i = 0; i < n; ++i)
        x[i] = 2 * input[i];

    // The even outputs go to the odd slots first, then move into place.
    pairSums (x, upTaps.pairs, upTaps.history, output + n, n);
    for (int i = 0; i < n; ++i)
    {
        const float even = output[n + i];
        output[2 * i + 1] = x[i - centreDelayUp] * upTaps.centre;
        output[2 * i] = even;
    }
    keepHistory (upHistory, upTaps.history, n);
}

void HalfBandStage::down (const float* input, float* output, int n)
{
    float* e = evens.data() + downTaps.history;
    float* o = odds.data() + centreDelayDown;
    for (int i = 0; i < n; ++i)
    {
        e[i] = input[2 * i];
        o[i] = input[2 * i + 1];
    }

    pairSums (e, downTaps.pairs, downTaps.history, output, n);
    for (int i = 0; i < n; ++i)
        output[i] += o[i - centreDelayDown] * downTaps.centre;

    keepHistory (evens, downTaps.history, n);
    keepHistory (odds, centreDelayDown, n);
}

// ---------------------------------------------------------------------------- oversampler

VoiceOversampler::VoiceOversampler (int maxBlock)
    : first (makeStage (0, maxBlock)),
      second (makeStage (1, 2 * maxBlock)),
      silence ((size_t) maxBlock, 0.0f),
      middle ((size_t) (2 * maxBlock), 0.0f),
      block ((size_t) (4 * maxBlock), 0.0f)
{
}

void VoiceOversampler::reset()
{
    first.reset();
    second.reset();
}

float* VoiceOversampler::up (const float* input, int n)
{
    first.up (input, middle.data(), n);
    second.up (middle.data(), block.data(), 2 * n);
    return block.data();
}

float* VoiceOversampler::upSilence (int n)
{
    if (! first.upStateClear() || ! second.upStateClear())
        up (silence.data(), n);
    std::fill (block.begin(), block.begin() + 4 * n, 0.0f);
    return block.data();
}

void VoiceOversampler::down (float* output, int n)
{
    second.down (block.data(), middle.data(), 2 * n);
    first.down (middle.data(), output, n);
}
} // namespace tarvo
