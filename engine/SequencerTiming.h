#pragma once

#include <cmath>
#include <cstdint>

// Pure timing rules of the sequencer: every decision is a function of the
// track and its step counter, so playback repeats whatever the block size.
namespace tarvo::seq::timing
{
// Tolerance on positions, in sequencer steps.
constexpr double kTol = 0.0001;

// Nearest integer, halves away from zero, kept within the 64-bit range.
int64_t nearest (double x);

// Event buffer size for a sample rate and block: 128 hits per half step at
// 300 BPM, plus a reserve.
int eventCapacity (double sampleRate, int maxBlock);

// Swing delay of step counter j, in track steps: odd counters only, none at
// 50 and below, a quarter step at 75 and above.
double swingDelay (int64_t j, double swing);

// Whether a step of the given probability plays at the track's absolute step counter.
bool probabilityPlays (int probability, int64_t absoluteCounter, int track);

// Glide length of a sliding step: one track step in samples, 1..one second.
int slideSamples (double samplesPerStep, double sampleRate);
} // namespace tarvo::seq::timing
