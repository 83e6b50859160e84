/*
 * Converts positions to whole samples and derives swing, chance and glide from the arguments
 * alone; only the clock holds state, its two segments.
 */
#include "engine/SequencerTiming.h"

#include <algorithm>

namespace tarvo::seq::timing
{
namespace
{
// Just under the 64-bit limit of about 9.22e18, so the casts after clamping stay defined.
constexpr double kLimit = 9.0e18;
// Rounding error allowed on a position in samples, far below the finest step
// fraction (a 24th of micro timing) and far above what hours of counting add.
constexpr double kSampleTol = 1.0e-5;
} // namespace

int64_t nearest (double x)
{
    // True only for NaN, which clamping would let through to the cast.
    if (! (x == x))
        return 0;
    return (int64_t) std::round (std::clamp (x, -kLimit, kLimit));
}

int eventCapacity (double sampleRate, int maxBlock)
{
    const int halfStepAt300 = std::max (1, (int) (sampleRate * 60.0 / 300.0 * 0.25 * 0.5));
    // At 48000 Hz a half step is 1200 samples, so a block of 4096 gives 3 * 128 + 272 = 656.
    return (std::max (0, maxBlock) / halfStepAt300) * 128 + 272;
}

double swingDelay (int64_t j, double swing)
{
    if ((j & 1) == 0 || ! (swing >= 50.0))
        return 0.0;
    return (std::min (swing, 75.0) - 50.0) / 50.0 * 0.5;
}

bool probabilityPlays (int probability, int64_t absoluteCounter, int track)
{
    if (probability > 99)
        return true;
    uint32_t x = ((uint32_t) (uint64_t) absoluteCounter * 0x9E3779B1u)
               ^ (0x9E3779B9u + 40503u * (uint32_t) track);
    x ^= x << 13;
    x ^= x >> 17;
    x ^= x << 5;
    const float r = (float) (x >> 8) * (1.0f / 16777216.0f);
    // r lies in 0 up to but not including 1, so probability 0 never plays.
    return r * 100.0f < (float) probability;
}

int slideSamples (double samplesPerStep, double sampleRate)
{
    const int64_t sps = nearest (samplesPerStep);
    const int64_t second = (int64_t) sampleRate;
    if (sps <= 0)
        return 1;
    return (int) std::min (sps, second);
}

double Clock::exact (double h) const
{
    const Segment& s = h < now.position ? before : now;
    return s.sample + (h - s.position) / s.rate;
}

int64_t Clock::sampleOf (double h) const
{
    // Adding a half before the floor sends ties to the later sample, even when rounding left them
    // slightly short.
    const double x = exact (h) + 0.5 + kSampleTol;
    if (! (x == x))
        return (int64_t) kLimit; // no position: never sounds
    return (int64_t) std::floor (std::clamp (x, -kLimit, kLimit));
}
} // namespace tarvo::seq::timing
