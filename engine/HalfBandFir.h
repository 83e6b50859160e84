#pragma once

#include <vector>

namespace tarvo
{
// One 2x stage of half-band FIR filters, up and down, polyphase: every other
// tap of a half-band filter is zero but the centre one, so each rate change
// needs only the symmetric pairs of the nonzero taps and a delay for the
// centre. A block's samples follow their history in one line, and each tap
// pair runs over the whole block in vector lanes (eight with AVX, four
// without); every output still sums its pairs in the framework stage's order,
// so the result is the same to the bit.
class HalfBandFir
{
public:
    // Equiripple designs for the up and down filters (transition width as a
    // fraction of the stage's output rate, stop band in dB), for blocks of at
    // most maxLow samples at the lower rate. Allocates.
    HalfBandFir (float widthUp, float stopDbUp, float widthDown, float stopDbDown, int maxLow);

    void reset();

    // n input samples to 2n output samples.
    void up (const float* in, float* out, int n);
    // 2n input samples to n output samples.
    void down (const float* in, float* out, int n);

    // Samples of this stage's latency at its output rate.
    float latency() const;

private:
    // The nonzero taps of one filter: the even taps below the centre, and the centre.
    struct Taps
    {
        std::vector<float> pairs;
        float centre = 0.0f;
        int order = 0;
    };

    // A block's samples after `history` older ones, oldest first.
    struct Line
    {
        std::vector<float> samples;
        int history = 0;

        void resize (int older, int maxBlock);
        void clear();
        float* block() { return samples.data() + history; }
        // Keeps the newest `history` samples of an n-sample block as the next block's history.
        void advance (int n);
    };

    static Taps design (float width, float stopDb);
    // sums[i] = the pairs' sum for the output of block sample i.
    static void pairSums (const Taps& t, const float* line, float* sums, int n);

    Taps upTaps, downTaps;
    Line upLine, downEven, downOdd;
    std::vector<float> sums;
};
} // namespace tarvo
