#pragma once

#include <cstdint>

namespace tarvo::dsp
{
// A track's low-frequency oscillator: morphs between two of six shapes and
// yields a multiplier between 1 - depth and 1, one value per host sample.
struct Lfo
{
    enum Shape : int { kTri = 0, kSaw, kSqr, kLin, kExp, kRnd };
    enum Mode : int { kFree = 0, kTrig, kHold };

    double sampleRate = 48000.0;
    float phase = 0.0f;
    float increment = 0.0f;  // cycles per host sample
    float depth = 0.0f;      // 0..1
    float mix = 0.0f;        // share of the second shape
    float smoothed = 0.0f;
    float smoothing = 0.0f;  // 1 ms one-pole coefficient
    float output = 1.0f;
    int shape1 = kTri;
    int shape2 = kSqr;
    int mode = kFree;
    bool retrigger = false;
    bool holdCapture = false;
    float held = 1.0f;
    float random = 0.0f;
    std::uint32_t randomState = 2654435769u;

    void prepare (double rate);

    // Starts the random generator one step after `seed`.
    void seed (std::uint32_t seed);

    // Speed, depth and mix in knob units (0..127), shapes 0..5 and the mode.
    void configure (float speed, float depth127, float mix127, int firstShape, int secondShape, int updateMode);

    float next();

    // A hit in HOLD mode holds at once the value of the hit's own sample (the
    // one next() would take there), so the hit itself can play with it.
    void holdAtHit();

    // The value of `shape` at phase p (0..1); an unknown shape reads as TRI.
    static float shapeAt (int shape, float p, float randomLevel);

private:
    // One sample's step from the state given: next() keeps it, holdAtHit only looks.
    float stepFrom (float& atPhase, float& randomLevel, std::uint32_t& state, float& smoothedWave) const;
};
} // namespace tarvo::dsp
