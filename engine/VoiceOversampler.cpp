#include "engine/VoiceOversampler.h"

#include <algorithm>
#include <cmath>

namespace tarvo
{
namespace
{
// The framework's choice for stage s of a non-maximum-quality equiripple
// oversampler: transition widths and stop bands of the up and down filters.
HalfBandFir stage (int s, int maxLow)
{
    const float widthScale = s == 0 ? 0.5f : 1.0f;
    return HalfBandFir (0.12f * widthScale, -70.0f + 8.0f * (float) s, 0.15f * widthScale, -60.0f + 8.0f * (float) s, maxLow);
}

// A stage's latency is half the sum of its up and down filter orders, at its
// output rate; the total, in host samples, weighs stage s by 2^-(s+1). So the
// first stage's up filter spans at most 4L host samples and the second's at
// most 8L of its input samples, 4L host samples: 8L in all, with a margin.
int flushLengthFor (float latency)
{
    return 8 * static_cast<int> (std::ceil (latency)) + 16;
}
} // namespace

VoiceOversampler::VoiceOversampler (int maxBlock)
    : first (stage (0, maxBlock)),
      second (stage (1, 2 * maxBlock)),
      middle (static_cast<size_t> (2 * maxBlock), 0.0f),
      block (static_cast<size_t> (4 * maxBlock), 0.0f),
      silence (static_cast<size_t> (maxBlock), 0.0f)
{
    flushLength = flushLengthFor (first.latency() / 2.0f + second.latency() / 4.0f);
}

void VoiceOversampler::reset()
{
    first.reset();
    second.reset();
    std::fill (middle.begin(), middle.end(), 0.0f);
    std::fill (block.begin(), block.end(), 0.0f);
    unflushed = 0;
}

float* VoiceOversampler::up (const float* input, int n)
{
    first.up (input, middle.data(), n);
    second.up (middle.data(), block.data(), 2 * n);
    const bool silent = input == silence.data() || std::all_of (input, input + n, [] (float x) { return x == 0.0f; });
    unflushed = silent ? std::max (unflushed - n, 0) : flushLength;
    return block.data();
}

float* VoiceOversampler::upSilence (int n)
{
    float* b = unflushed > 0 ? up (silence.data(), n) : block.data();
    std::fill (b, b + 4 * n, 0.0f);
    return b;
}

void VoiceOversampler::down (float* output, int n)
{
    second.down (block.data(), middle.data(), 2 * n);
    first.down (middle.data(), output, n);
}
} // namespace tarvo
