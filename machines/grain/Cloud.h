#pragma once

#include "machines/dsp/Noise.h"
#include "machines/dsp/Svf.h"

#include <array>
#include <cstdint>

// Random grains, each a short click ringing one of one to four band-pass
// resonators spread around a centre frequency (shakers, tambourine jingles).
namespace tarvo::grain
{
class Cloud
{
public:
    static constexpr int kMaxResonators = 4;

    // rate in grains per second, grain length in ms, centre in Hz, spread and jitter 0..1.
    // Clears the states of the resonators in use; countdown and rng are the owner's.
    void set (float rate, float grainMs, float centre, float spread, float jitter, int resonatorCount);

    float next();

    // Rate of the cloud and of its resonators (the owner's prepare).
    void setSampleRate (double rate);

    // Resonator states and countdown to 0: the next grain falls on the next sample.
    void clearStates();

    double sampleRate = 48000.0;
    std::array<dsp::Svf, kMaxResonators> resonators {};
    std::array<float, kMaxResonators> gains {};
    std::uint32_t rng = dsp::kNoiseSeed;
    float countdown = 0.0f;
    float meanInterval = 100.0f;
    float jitter = 0.0f;
    float level = 0.0f;
    int count = kMaxResonators;
};
} // namespace tarvo::grain
