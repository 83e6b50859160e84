#pragma once

#include "machines/dsp/Svf.h"

namespace tarvo::modal
{

constexpr int kModes = 5;

// Mode-frequency ratios of a struck body, mode 0 first.
constexpr float kMembrane[kModes] = { 1.0f, 1.594f, 2.136f, 2.296f, 2.653f };
constexpr float kPlate[kModes] = { 1.0f, 1.41f, 1.732f, 2.236f, 2.646f };

// Five tuned band-pass resonators that turn a short excitation into the
// ringing partials of a struck body. A plain value type: the owner writes the
// rates in its prepare and clears the resonators in its reset.
struct Bank
{
    static constexpr int kLanes = 8; // the modes, padded for vector registers

    double sampleRate = 48000.0;
    dsp::Svf modes[kModes]; // the tuning; the states below are the ones that run
    float gains[kModes] = {};
    // The modes' coefficients and states side by side, so that one sample of
    // every mode is one vectorised loop; the padding lanes stay at 0.
    float a1[kLanes] = {}, a2[kLanes] = {}, a3[kLanes] = {};
    float state1[kLanes] = {}, state2[kLanes] = {};

    // Tunes mode m to frequency x (m + 1 + (ratios[m] - m - 1) x tune), with
    // its 60 dB decay shortened by (1 - 0.85 damp)^m; modes 1 and 3 are scaled
    // by oddGain. The resonator states are kept unless resetStates is set, so
    // modes ring on through a retuning.
    void set (float frequency, const float* ratios, float tune, float decay, float damp,
              float oddGain, bool resetStates);

    // Feeds one excitation sample to every mode; returns the weighted sum of
    // their band-pass outputs.
    float process (float x);

    // The same output split for a loop whose input follows the output: the
    // output for input x is rest() + inputWeight * x (process's sum but for
    // rounding, with a far shorter chain from x), then advance (x) moves the
    // states as process does.
    float rest() const;
    void advance (float x);
    float inputWeight = 0.0f;
    float restWeight1[kLanes] = {}, restWeight2[kLanes] = {}; // the gains times a1 and a2

    // Writes the rate of the bank and of its five resonators.
    void setSampleRate (double rate);
    // Zeroes the resonator states.
    void clearStates();
    // Zeroes the states and the mode gains: silent until the next set.
    void clear();
};

inline void Bank::advance (float x)
{
    // Svf::tick of every lane at once.
    for (int m = 0; m < kLanes; ++m)
    {
        const float w = x - state2[m];
        const float bp = a1[m] * state1[m] + a2[m] * w;
        const float lp = state2[m] + a2[m] * state1[m] + a3[m] * w;
        state1[m] = 2.0f * bp - state1[m];
        state2[m] = 2.0f * lp - state2[m];
    }
}

inline float Bank::process (float x)
{
    float bp[kLanes];
    for (int m = 0; m < kLanes; ++m)
        bp[m] = a1[m] * state1[m] + a2[m] * (x - state2[m]);
    advance (x);
    float sum = 0.0f;
    for (int m = 0; m < kModes; ++m)
        sum += gains[m] * bp[m];
    return sum;
}

inline float Bank::rest() const
{
    float r[kLanes];
    for (int m = 0; m < kLanes; ++m)
        r[m] = restWeight1[m] * state1[m] - restWeight2[m] * state2[m];
    static_assert (kModes == 5);
    return ((r[0] + r[1]) + (r[2] + r[3])) + r[4];
}

} // namespace tarvo::modal
