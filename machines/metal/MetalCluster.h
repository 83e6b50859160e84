#pragma once

#include "machines/dsp/Oscillators.h"

namespace tarvo::metal
{

constexpr int kOscillators = 6;
constexpr int kGroupSize = 3; // oscillators per group

// Six anti-aliased squares at inharmonic ratios, summed in two groups of
// three (A: oscillators 0..2, B: 3..5). The owner writes the fields directly.
struct Cluster
{
    double sampleRate = 48000.0;
    float phases[kOscillators] = {};
    float increments[kOscillators] = {};
    float inverses[kOscillators] = {}; // of the increments, set with them
    float weights[kOscillators] = {};
    float gainA = 0.0f;
    float gainB = 0.0f;
    float ringAmount = 0.0f;
    float ringGain = 0.0f;

    // Advances the six oscillators one sample: a gets group A's sum, b group
    // B's, ring-modulated by a when the ring amount is above 0.
    void processSplit (float& a, float& b)
    {
        float squares[kOscillators];
        dsp::blepSquares (phases, increments, inverses, squares);
        groups (squares, a, b);
    }

    // The two group sums of one sample's squares, weighted, scaled and ringed.
    void groups (const float (&squares)[kOscillators], float& a, float& b) const
    {
        a = 0.0f;
        b = 0.0f;
        for (int i = 0; i < kOscillators; ++i)
            (i < kGroupSize ? a : b) += squares[i] * weights[i];

        a *= gainA;
        b *= gainB;

        if (ringAmount > 0.0f)
            b = b * (1.0f + ringAmount * a) * ringGain;
    }

    // Sets the increments for base frequency f; group B's ratios are
    // multiplied by the stretch. Each increment is capped at 0.45.
    void tune (float frequency, float stretch);

    // The fixed phases every note starts from.
    void startPhases();
};

} // namespace tarvo::metal
