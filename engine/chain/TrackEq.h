#pragma once

namespace tarvo::dsp
{
// The track's peaking EQ (Q = 1): recomputed only when its settings change,
// skipped at 0 dB.
class TrackEq
{
public:
    // Sets the rate, clears the states and forgets the settings, so the next
    // update computes coefficients for the new rate.
    void prepare (double rate);
    void clear();

    // Frequency in Hz and gain in dB.
    void update (float freq, float gainDb);

    bool bypassed() const { return bypass; }

    // Direct form I; call only when not bypassed.
    float process (float x)
    {
        const float y = b0 * x + b1 * x1 + b2 * x2 - a1 * y1 - a2 * y2;
        x2 = x1;
        x1 = x;
        y2 = y1;
        y1 = y;
        return y;
    }

private:
    double rate = 48000.0;
    float b0 = 1.0f, b1 = 0.0f, b2 = 0.0f, a1 = 0.0f, a2 = 0.0f;
    float x1 = 0.0f, x2 = 0.0f, y1 = 0.0f, y2 = 0.0f;
    float lastFreq = -1.0f;
    float lastGain = -1000.0f;
    bool bypass = true;
};
} // namespace tarvo::dsp
