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

// The play position at every sample counted since the transport last jumped:
// a position reached at a (possibly fractional) sample and the rate from it on,
// in steps per sample; the rate before the last change still places the
// positions before it. A hit sounds on the sample nearest its position, a hit
// half-way between two on the later one, whatever the blocks around it.
struct Clock
{
    struct Segment
    {
        double position = 0.0, sample = 0.0, rate = 0.0;
    };
    Segment now, before;

    // A new time line: position `at` on `sample`.
    void jump (double at, double sample, double rate) { now = before = { at, sample, rate }; }
    // A new rate from position `at`, which the clock reaches on `sample`.
    void change (double at, double sample, double rate) { before = now; now = { at, sample, rate }; }
    double rate() const { return now.rate; }
    // The position at sample s.
    double at (int64_t s) const { return now.position + ((double) s - now.sample) * now.rate; }
    // Where position h falls, in samples, and the sample it sounds on (the
    // nearest, the later of two at the same distance).
    double exact (double h) const;
    int64_t sampleOf (double h) const;
};
} // namespace tarvo::seq::timing
