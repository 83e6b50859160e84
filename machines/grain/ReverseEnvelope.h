#pragma once

#include "machines/dsp/Envelope.h"

#include <algorithm>
#include <cmath>

// The envelope of the grain machines: over the decay a falling level (1 to -60 dB)
// crossfaded with its mirror image rising from -60 dB, then a 1.5 ms release.
namespace tarvo::grain
{
struct ReverseEnvelope
{
    int hold = 0;
    float fall = 0.0f;
    float rise = 0.0f;
    float release = 0.0f;
    float fallFactor = 0.0f;
    float riseFactor = 1.0f;
    float releaseFactor = 0.0f;
    float reverseMix = 0.0f;
    float value = 0.0f;

    void start (float decaySeconds, double sampleRate, float mix)
    {
        const float samples = std::max (decaySeconds * static_cast<float> (sampleRate), 1.0f);
        fallFactor = std::exp (-6.9078f / samples);
        riseFactor = fallFactor > 0.0f ? 1.0f / fallFactor : 1.0f;
        releaseFactor = dsp::c60 (0.0015, sampleRate);
        hold = static_cast<int> (samples);
        fall = 1.0f;
        rise = 0.001f;
        release = 1.0f;
        reverseMix = mix;
        value = 1.0f;
    }

    // The level of this sample, from the values before it advances.
    float next()
    {
        value = release * (fall * (1.0f - reverseMix) + rise * reverseMix);
        if (hold > 0)
        {
            --hold;
            fall *= fallFactor;
            rise = std::min (rise * riseFactor, 1.0f);
        }
        else
        {
            release *= releaseFactor;
        }
        return value;
    }

    // Past the decay and below the end threshold.
    bool ended() const { return hold == 0 && value < dsp::kEndThreshold; }

    void clear()
    {
        hold = 0;
        fall = rise = release = value = 0.0f;
    }
};
} // namespace tarvo::grain
