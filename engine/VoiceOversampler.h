#pragma once

#include <vector>

namespace tarvo
{
// One two-times stage of half-band equiripple FIR filters, up and down. The
// sums run in the order of JUCE's shift-register stage (Oversampling with
// filterHalfBandFIREquiripple), sample for sample, so both give the same bits;
// here the past samples sit in front of each block instead of being shifted.
class HalfBandStage
{
public:
    HalfBandStage (float transitionUp, float stopbandUp, float transitionDown, float stopbandDown, int maxInput);

    void reset();
    // True when the upsampling state holds only +0: silence then upsamples to
    // +0 and leaves the state as it is.
    bool upStateClear() const;

    // n input samples to 2n output samples.
    void up (const float* input, float* output, int n);
    // 2n input samples to n output samples.
    void down (const float* input, float* output, int n);

private:
    struct Taps
    {
        std::vector<float> pairs; // the coefficients of the symmetric pairs, outermost first
        float centre = 0.0f;
        int history = 0; // past input samples the sum reaches back to
    };

    static Taps design (float transition, float stopband);

    Taps upTaps, downTaps;
    int centreDelayUp = 0; // input samples from the odd output back to its input
    int centreDelayDown = 0; // samples of delay on the odd inputs' path
    std::vector<float> upHistory, evens, odds;
};

// The voice's four-times oversampler: two half-band stages. A block of silence
// on a clear upsampling state needs no filtering: the state stays clear.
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

private:
    HalfBandStage first, second;
    std::vector<float> silence, middle, block;
};
} // namespace tarvo
