/*
 * Compresses the neighbour's sound by measuring each sample's level in dB, smoothing the wanted
 * reduction and applying the resulting gain. A trigger on the machine's own track makes no sound;
 * it raises a duck amount that lowers the same gain and fades with the release time. Both the
 * reduction and the duck carry over from chunk to chunk and block to block.
 */
#include "machines/neighbour/NbComp.h"

#include "machines/dsp/FastMath.h"

#include <algorithm>
#include <cmath>

namespace tarvo
{
namespace
{
constexpr double kHoldSeconds = 0.05;

enum : int { kThreshold, kRatio, kAttack, kRelease, kMakeup, kDuck, kMix };

constexpr int kSlot = 48;
constexpr int kChunk = 64;
constexpr float kDbPerOctave = 6.02059991f;  // 20 log10(2)
constexpr float kOctavesPerDb = 0.166096405f; // log2(10) / 20

// The factor kept per sample by a one-pole smoother: 10 ms at 48 kHz gives exp(-1/480) = 0.9979.
float timeConstant (double seconds, double sampleRate) { return static_cast<float> (std::exp (-1.0 / (seconds * sampleRate))); }
} // namespace

NbComp::NbComp()
    : NbBase (kSlot, kHoldSeconds)
{
}

void NbComp::reset()
{
    reduction = 0.0f;
    duck = 0.0f;
    clearActivity();
}

void NbComp::trigger (float velocity)
{
    // The maximum keeps a soft trig from cutting short the deeper duck of a louder one.
    duck = std::max (duck, clampUnit (velocity));
}

float NbComp::wantedReduction (float over, float slope)
{
    if (2.0f * over > 6.0f)
        return slope * over;
    // The knee spans 3 dB either side of the threshold. The quadratic is 0 at -3 and slope x 36 /
    // 12 = 3 x slope at +3, so it meets both neighbouring branches without a step.
    if (2.0f * over > -6.0f)
        return slope * (over + 3.0f) * (over + 3.0f) / 12.0f;
    return 0.0f;
}

void NbComp::process (float* out, int n)
{
    if (! isActive())
        return;

    const float threshold = physical (kThreshold);
    // The share of the excess to remove: ratio 4 gives 0.75, so 10 dB over the threshold is cut by
    // 7.5 dB.
    const float slope = 1.0f - 1.0f / physical (kRatio);
    const float attack = timeConstant (seconds (kAttack), sampleRate);
    const float release = timeConstant (seconds (kRelease), sampleRate);
    const float makeup = physical (kMakeup);
    const float duckDepth = physical (kDuck);
    const float mix = fraction (kMix);

    // In chunks: the levels, then the gain's smoothing along the chunk, then the
    // gains; the first and last passes vectorise.
    float x[kChunk];
    // Reused by each pass in turn: dB above the threshold, then the gain in octaves, then the
    // linear factor.
    float gain[kChunk];
    renderAwake (n, [&] (int from, int to) {
        for (int start = from; start < to; start += kChunk)
        {
            const int m = std::min (kChunk, to - start);
            for (int i = 0; i < m; ++i)
                x[i] = input (start + i);
            // The small offset keeps the logarithm finite on silence, at about -180 dB.
            for (int i = 0; i < m; ++i)
                gain[i] = kDbPerOctave * dsp::fast::log2 (std::abs (x[i]) + 1.0e-9f) - threshold;
            for (int i = 0; i < m; ++i)
            {
                const float wanted = wantedReduction (gain[i], slope);
                // Attack applies while the reduction has to grow, release while it shrinks.
                const float k = wanted > reduction ? attack : release;
                reduction = reduction * k + (1.0f - k) * wanted;
                duck *= release;
                gain[i] = (makeup - reduction - duckDepth * duck) * kOctavesPerDb;
            }
            for (int i = 0; i < m; ++i)
                gain[i] = dsp::fast::exp2 (gain[i]);
            for (int i = 0; i < m; ++i)
            {
                const float y = (1.0f - mix) * x[i] + mix * x[i] * gain[i];
                out[start + i] += y;
                followActivity (std::abs (x[i]) + std::abs (y));
            }
        }
    });
}
} // namespace tarvo
