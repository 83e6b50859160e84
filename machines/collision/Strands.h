#pragma once

#include "machines/dsp/Noise.h"
#include "machines/dsp/Svf.h"

#include <array>
#include <cstdint>

// Six strands colliding with a vibrating body: a strand fires an impulse into a
// band-pass resonator when the body's signal, having exceeded the strand's
// threshold, falls back under it (snare wires, buzzing rattles).
namespace tarvo::collision
{
class Strands
{
public:
    static constexpr int kStrands = 6;

    // Thresholds relative to the body's level, the resonator at f Hz ringing 2 ms,
    // the rng seeded (0 gives the non-zero default). Peaks and armed flags are kept.
    void set (float threshold, float spread, float frequency, std::uint32_t seed);

    // One sample of the strands hit by body signal x whose reference level is level.
    float process (float x, float level);

    // Rate of the strands and their resonator (the owner's prepare).
    void setSampleRate (double rate);

    // Resonator states, peaks and armed flags cleared.
    void clearStates();

    double sampleRate = 48000.0;
    dsp::Svf resonator {};
    std::uint32_t rng = dsp::kNoiseSeed;
    std::array<float, kStrands> thresholds {};
    std::array<float, kStrands> peaks {};
    std::array<bool, kStrands> armed {};
    float gain = 1.0f;
};
} // namespace tarvo::collision
