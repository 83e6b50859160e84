#pragma once

#include "machines/dsp/NoiseClick.h"
#include "machines/dsp/Svf.h"
#include "machines/modal/ModalBank.h"

namespace tarvo::modal
{

// What one note of a modal machine asks of its body.
struct Strike
{
    const float* ratios = kMembrane;
    float pitch = 0.0f;          // Hz
    float tune = 0.0f;           // 0 harmonic .. 1 the ratio table
    float decaySeconds = 0.0f;
    float damp = 0.0f;
    float oddGain = 1.0f;        // gain of modes 1 and 3
    float strikeSeconds = 0.0f;  // time constant of the noise strike
    uint32_t seed = 0;
    float tone = 0.0f;           // centre of the strike's band-pass, Hz
    float toneQ = 1.0f;
    float velocity = 0.0f;
};

// The struck body shared by the modal machines: a noise strike, band-passed
// by the tone filter, rings the resonator bank; an envelope falling with the
// lowest mode times the end of the note.
class Body
{
public:
    void prepare (double sampleRate);
    void reset();
    void start (const Strike& strike);
    // Adds n samples scaled by outputGain; ends the note below the threshold.
    void render (float* out, int n, float outputGain);
    bool isActive() const { return active; }

private:
    void silence();

    double sampleRate = 48000.0;
    bool active = false;
    float envelope = 0.0f;
    float envelopeCoefficient = 0.0f;
    float velocity = 0.0f;
    bool struck = false;      // the strike or its band still sounds
    int untilStrikeCheck = 0; // samples of the note before the strike is checked again
    Bank bank;
    dsp::NoiseClick strike;
    dsp::Svf tone;
};

} // namespace tarvo::modal
