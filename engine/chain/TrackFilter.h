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

    // Coefficients for cutoff fc (Hz), resonance q and width w (0..1).
    void tune (float fc, float q, float w);

    float process (float x);

    // True when both main stages' states sum, each, to at most `limit` in magnitude.
    bool settled (float limit) const;

private:
    Svf main, width, mainSecond, widthSecond;
    int type = kLowPass;
    bool steep = false;
    float widthAmount = 0.0f;
};
} // namespace tarvo::dsp
