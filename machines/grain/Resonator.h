#pragma once

#include "machines/dsp/Svf.h"

#include <algorithm>

// The ringing band-pass of the grain and strand blocks, tuned by its 60 dB decay time.
namespace tarvo::grain
{
// Quality of a resonator at f Hz ringing down by 60 dB in the given seconds.
inline float qualityForDecay (float f, float seconds)
{
    return std::clamp (3.14159265f * f * seconds / 6.9078f, 0.6f, 2000.0f);
}

// Tunes the band-pass to f with the quality of the decay time and clears its states.
inline void tuneRinging (dsp::Svf& filter, float f, float seconds)
{
    filter.set (f, qualityForDecay (f, seconds));
    filter.clear();
}
} // namespace tarvo::grain
