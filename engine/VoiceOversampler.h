#pragma once

#include "engine/HalfBandFir.h"

#include <vector>

namespace tarvo
{
// The voice's four-times oversampler: two half-band equiripple FIR stages up
// and down, designed and summed as the framework's oversampler does. It counts
// the silence its upsampling filters took since their last input: once that
// silence has flushed their state back to zero, a block of silence needs no
// filtering, for it would upsample to zeros and leave the state at zero.
class VoiceOversampler
{
public:
    explicit VoiceOversampler (int maxBlock);

    void reset();

    // Upsamples n host samples; returns the machine-rate block of 4n samples.
    float* up (const float* input, int n);
    // Feeds n host samples of silence to the upsampler; returns the machine-rate
    // block of 4n samples, cleared.
    float* upSilence (int n);
    // Downsamples the machine-rate block of 4n samples into n host samples.
    void down (float* output, int n);

    // Host samples of silence that bring the upsampling filters' state back to zero.
    int getFlushLength() const { return flushLength; }
    // True when the upsampling filters' state is back to zero.
    bool flushed() const { return unflushed == 0; }

private:
    HalfBandFir first, second;   // host rate <-> 2x, 2x <-> 4x
    std::vector<float> middle;  // the 2x block
    std::vector<float> block;   // the 4x block: every up returns it
    std::vector<float> silence;
    int flushLength = 0;
    int unflushed = 0; // host samples of silence still needed to flush the state
};
} // namespace tarvo
