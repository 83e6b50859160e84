#pragma once

// The filters of the master bus: a one-pole low- or high-pass and a
// direct-form-I biquad (shelves and peak).
namespace tarvo::fx
{
struct OnePole
{
    double sampleRate = 48000.0;
    float g = 1.0f;
    float state = 0.0f;
    bool on = false;
    bool highPass = false;

    // Switches the filter on or off; when on, sets its type and tunes it to
    // the setting (5 Hz below 5, at most 0.45 x rate). Off keeps the tuning.
    void set (bool isOn, bool isHighPass, float setting);

    float tick (float x)
    {
        state += g * (x - state);
        return highPass ? x - state : state;
    }

    // The input through the filter when it is on, else unchanged.
    float apply (float x) { return on ? tick (x) : x; }
};

struct Biquad
{
    enum Shape
    {
        lowShelf = 0,
        highShelf = 1,
        peak = 2
    };

    double sampleRate = 48000.0;
    float b0 = 1.0f, b1 = 0.0f, b2 = 0.0f, a1 = 0.0f, a2 = 0.0f;
    float x1 = 0.0f, x2 = 0.0f, y1 = 0.0f, y2 = 0.0f;
    Shape shape = peak;
    float lastFrequency = -1.0f, lastGain = -1000.0f, lastQ = -1.0f;
    bool active = false;

    // Recomputes the coefficients when any input differs from the last call;
    // a gain of 0 dB bypasses the section and keeps the coefficients.
    void set (Shape f, float frequency, float gainDb, float q);

    // Forgets the last inputs, so the next set recomputes (a new rate).
    void forget();

    void clear() { x1 = x2 = y1 = y2 = 0.0f; }

    float tick (float x)
    {
        const float y = b0 * x + b1 * x1 + b2 * x2 - a1 * y1 - a2 * y2;
        x2 = x1;
        x1 = x;
        y2 = y1;
        y1 = y;
        return y;
    }
};
} // namespace tarvo::fx
