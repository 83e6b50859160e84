/*
 * Sets the speeds and starting points of a cluster's six oscillators; sampleRate must be set
 * before tune, which divides by it.
 */
#include "machines/metal/MetalCluster.h"

#include "machines/dsp/Oscillators.h"

#include <algorithm>
#include <iterator>

namespace tarvo::metal
{

namespace
{
constexpr float kRatios[kOscillators] = { 1.0f, 1.439f, 1.879f, 2.726f, 3.06f, 3.916f };
constexpr float kStartPhases[kOscillators] = { 0.0f, 0.13f, 0.26f, 0.39f, 0.52f, 0.65f };
constexpr float kMaxIncrement = 0.45f;
} // namespace

void Cluster::tune (float frequency, float stretch)
{
    for (int i = 0; i < kOscillators; ++i)
    {
        const float ratio = i < kGroupSize ? kRatios[i] : kRatios[i] * stretch;
        // The cap comes before the reciprocal so that the two stay matched; at 48 kHz it takes
        // hold at 21600 Hz.
        increments[i] = std::min ((float) (frequency * ratio / sampleRate), kMaxIncrement);
        inverses[i] = dsp::blepInverse (increments[i]);
    }
}

void Cluster::startPhases()
{
    std::copy (std::begin (kStartPhases), std::end (kStartPhases), phases);
}

} // namespace tarvo::metal
