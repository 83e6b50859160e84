#pragma once

#include "machines/dsp/Noise.h"

#include <array>
#include <cstdint>

// Random rattle impacts ringing six two-pole resonators in turn.
namespace tarvo::room
{
class Rattle
{
public:
    static constexpr int kResonators = 6;

    // Impacts per second, resonator frequency in Hz, impact decay in ms, detuning spread.
    // Outputs, next index, rng and pending strike are kept.
    void set (float rate, float frequency, float decayMs, float spread);

    // One sample; level 0..1 scales the impact rate and the strikes.
    float process (float level);

    // Resonator outputs, next index and pending strike cleared.
    void clearStates();

    struct Resonator
    {
        float b1 = 0.0f, b2 = 0.0f, gain = 0.0f, y1 = 0.0f, y2 = 0.0f;
    };

    std::array<Resonator, kResonators> resonators {};
    std::uint32_t rng = dsp::kNoiseSeed;
    float impactRate = 0.0f;
    int nextIndex = 0;
    bool strikePending = false;
    double sampleRate = 48000.0;

private:
    void strike (float amplitude);
};
} // namespace tarvo::room
