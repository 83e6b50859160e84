/*
 * Makes a clap from filtered noise shaped by a run of short falling bursts and a tail that starts
 * with the last burst. counter, the samples since trigger, drives the timing: burstLevel reads it
 * for the bursts, and process for the tail and the end.
 */
#include "machines/analog2/VaClap.h"

#include "machines/dsp/Noise.h"

#include <algorithm>
#include <cmath>

namespace tarvo
{
namespace
{
enum Param { kDecay, kClaps, kSpace, kTone, kReverb };
constexpr float kBandpassDamping = 0.625f;
} // namespace

VaClap::VaClap()
    : CatalogueMachine (63, va::kInitialRate)
{
}

void VaClap::prepare (double rate, int)
{
    sampleRate = rate;
    noiseFilter.sampleRate = rate;
    silence();
}

void VaClap::reset() { silence(); }

void VaClap::silence()
{
    active = false;
    counter = 0;
    tailEnvelope = 0.0f;
    noiseFilter.clear();
}

void VaClap::trigger (float v)
{
    // From 1 clap at 0 to 5 at 1; 0.5 gives 3.
    claps = 1 + roundHalfAway (4.0f * values[kClaps]);
    spacing = static_cast<int> (physical (kSpace) * 0.001 * sampleRate);
    burstLength = static_cast<int> (0.004 * sampleRate);
    tailFactor = va::decay60Ms (physical (kDecay), sampleRate);
    tailLevel = values[kReverb];
    noiseFilter.setDamping (700.0f * std::pow (3.6f, values[kTone]), kBandpassDamping);
    noiseFilter.clear();
    velocity = clampUnit (v);
    counter = 0;
    tailEnvelope = 0.0f;
    // The same seed each time, so the noise repeats from hit to hit.
    rng = va::kClapSeed;
    active = true;
}

// The level of the burst under way at the counter: falling from 1 over the burst length.
float VaClap::burstLevel() const
{
    if (counter >= claps * spacing)
        return 0.0f;
    // Place within the current burst's slot: with a spacing of 480 and a burst length of 192,
    // counter 528 gives 48 and a level of 0.75.
    const int m = counter % std::max (spacing, 1);
    return m < burstLength ? 1.0f - static_cast<float> (m) / static_cast<float> (burstLength) : 0.0f;
}

void VaClap::process (float* out, int n)
{
    if (! active || n < 1)
        return;

    // The last burst's start: 3 claps 480 apart put it at sample 960.
    const int tailStart = (claps - 1) * spacing;
    // Local copies: the output stores cannot alias them, so they stay in registers.
    auto filter = noiseFilter;
    auto seed = rng;
    float tail = tailEnvelope;
    auto keep = [&] {
        noiseFilter = filter;
        rng = seed;
        tailEnvelope = tail;
    };

    for (int i = 0; i < n; ++i)
    {
        const float burst = burstLevel();
        if (counter == tailStart)
            tail = tailLevel;
        else if (counter > tailStart)
            tail *= tailFactor;

        out[i] += 1.6f * velocity * filter.tick (dsp::nextNoise (seed)).bp * (burst + tail);

        // The tail is 0 before its start, so its level alone would end the note during the first
        // bursts.
        if (counter > claps * spacing && tail < va::kEndLevel)
        {
            keep();
            active = false;
            return;
        }
        ++counter;
    }
    keep();
}
} // namespace tarvo
