#pragma once

#include <juce_dsp/juce_dsp.h>

#include <memory>
#include <vector>

namespace tarvo
{
// The voice's four-times oversampler: two half-band equiripple FIR stages up
// and down. It counts the silence its upsampling filters took since their last
// input: once that silence has flushed their state back to zero, a block of
// silence needs no filtering, for it would upsample to zeros and leave the
// state at zero.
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

private:
    std::unique_ptr<juce::dsp::Oversampling<float>> oversampling;
    std::vector<float> silence;
    float* block = nullptr; // the last stage's buffer: every up returns it
    int flushLength = 0;
    int unflushed = 0; // host samples of silence still needed to flush the state
};
} // namespace tarvo
