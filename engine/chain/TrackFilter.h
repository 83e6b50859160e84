#pragma once

#include "machines/dsp/Svf.h"

namespace tarvo::dsp
{
// The track's state-variable filter: a main stage (two for a 24 dB slope) and,
// with a width above 0, width stages of the opposite type that narrow the
// passband toward the cutoff.
class TrackFilter
{
public:
    enum Type : int { kLowPass = 0, kBandPass = 1, kHighPass = 2 };

    void prepare (double machineRate);
    void clear();

    // Filter type and slope for the coming block.
    void setMode (int type, bool steep);

    // Coefficients for cutoff fc (Hz), resonance q and width w (0..1); the
    // same arguments again in the same mode keep the coefficients as they are.
    void tune (float fc, float q, float w);

    float process (float x);
    // process over a block, with the mode's branches taken once.
    void processBlock (float* x, int n);

    // True when both main stages' states sum, each, to at most `limit` in magnitude.
    bool settled (float limit) const;

private:
    struct Stages
    {
        Svf main, width, mainSecond, widthSecond;
    };

    template <int Type, bool Steep, bool Wide>
    static float step (Stages& s, float widthAmount, float x);
    // Calls f (type, steep, wide) with each as a compile-time constant.
    template <typename F>
    void withMode (F&& f) const;

    Stages stages;
    int type = kLowPass;
    bool steep = false;
    float widthAmount = 0.0f;
    bool tuned = false;
    float lastFc = 0.0f, lastQ = 0.0f, lastW = 0.0f;
};
} // namespace tarvo::dsp
