#pragma once

#include <cstdint>
#include <vector>

namespace tarvo::wg
{

constexpr int kAllpassSections = 12;

// A single-delay-line waveguide: fractional delay, one-pole loss filter, an
// optional chain of all-pass sections for stiffness and a feedback gain. The
// owner sets the delay, gains and coefficients directly.
struct Guide
{
    double sampleRate = 48000.0;
    std::vector<float> buffer;
    int32_t writeIndex = 0;
    float delay = 0.0f;
    float feedback = 0.0f;
    float lossCoefficient = 0.0f;
    float lossState = 0.0f;
    float stiffness = 0.0f;
    float allpassCoefficient = 0.0f;
    float allpassIn[kAllpassSections] = {};
    float allpassOut[kAllpassSections] = {};
    float ahead = 0.0f; // what process returns one loop delay later: the loop heard without its delay

    // One sample in, one sample out.
    float process (float x);

    // Sets the delay so that the whole loop (delay, loss filter and all-pass
    // chain) lasts one period of the frequency; where a period cannot hold the
    // chain's delay, the all-pass coefficient is eased until it fits.
    void tune (float frequency);

    // Phase delay in samples of the loss filter and the all-pass chain at
    // omega radians per sample.
    double filterDelay (double omega) const;

    // Sizes the delay line (the only allocation) and clears everything.
    void allocate (int length);
    // Zeroes the delay line, the write index and the filter states.
    void clear();

private:
    float readDelayed() const;
    float disperse (float y);
};

// Loop delay in samples for a pitch: one period less the delay of the loop's
// filters, at least 2 samples and at most the line's length minus 3.
float loopDelay (double sampleRate, float frequency, int bufferLength, double filterSamples = 0.0);

// Feedback gain per pass that takes the loop down by 60 dB in t60 seconds,
// capped at 0.9995.
float loopFeedback (float t60, float frequency);

// Delay of the strike-position comb: 2 % of the period at position 0 up to
// half of it at 1, between 1 sample and the buffer's length minus 1.
int32_t combDelay (float position, double sampleRate, float frequency, int bufferLength);

} // namespace tarvo::wg
