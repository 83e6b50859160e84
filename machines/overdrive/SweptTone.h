#pragma once

#include "machines/CatalogueMachine.h"
#include "machines/overdrive/Drive.h"

// The driven sine of the overdriven kick and tom, gliding down from a bent start.
namespace tarvo::overdrive
{
struct SweptTone
{
    float amplitudeEnvelope = 0.0f;
    float amplitudeCoefficient = 0.0f;
    float phase = 0.0f;
    float endFrequency = 0.0f;
    float startFrequency = 0.0f;
    float pitchEnvelope = 0.0f;
    float pitchCoefficient = 0.0f;
    Drive drive;

    // Starts a note from the parameters "pitch" "bend" "bendt" "decay" "dist" "hard" (indices 0..5).
    void start (const CatalogueMachine& machine, double sampleRate);

    // The next n driven samples into out; advances the pitch envelope and the
    // phase, not the amplitude: the phases one by one, then the sines in one
    // vectorised pass, then the drive.
    void nextRun (double sampleRate, float* out, int n);
    // Advances the pitch envelope and the phase; returns the phase.
    float stepPhase (double sampleRate);

    // Advances the amplitude envelope; true once it has fallen below the end threshold.
    bool decayed();

    void clear();
};
} // namespace tarvo::overdrive
