/*
 * Builds each sample from four sine operators that shift one another's phase. trigger fixes the
 * four phase steps for the chosen algorithm, operatorSample advances them and wires the operators
 * together, and process scales the result by the envelope. A separate decay, modEnvelope, lowers
 * the modulation depth, so the tone loses brightness as the note goes on.
 */
#include "machines/synth/SyFm.h"

#include "machines/dsp/Envelope.h"

#include <algorithm>
#include <cmath>

namespace tarvo
{
namespace
{
enum : int { kPitch, kAlgorithm, kRatio, kBright, kModDecay, kFeedback, kAttack, kDecay };

constexpr int kSlot = 65;

// Cycles per sample of a frequency held at 0.45 of the rate.
double stepOf (double frequency, double sampleRate) { return std::min (frequency, 0.45 * sampleRate) / sampleRate; }

float sine (float phase) { return dsp::polySine (phase); }
} // namespace

// Indexed by the ratio parameter, so choice 6 means 7 times the pitch, not 6.
const float SyFm::kRatios[9] = { 0.5f, 1.0f, 2.0f, 3.0f, 4.0f, 5.0f, 7.0f, 9.0f, 14.0f };

SyFm::SyFm()
    : SyBase (kSlot)
{
}

void SyFm::reset()
{
    carrier0 = carrier1 = modulator0 = modulator1 = 0.0;
    feedbackSample = 0.0f;
    silence();
}

void SyFm::trigger (float velocity)
{
    const double f = physical (kPitch);
    algorithm = std::clamp (whole (kAlgorithm), 0, 2);
    const double d = kRatios[std::clamp (whole (kRatio), 0, 8)] * f;
    carrierStep0 = stepOf (f, sampleRate);
    carrierStep1 = stepOf (d, sampleRate);
    // One row per algorithm. The factor 1.00405, about 7 cents, makes the two pairs of algorithm 1
    // beat: at 200 Hz their carriers differ by 0.81 Hz.
    const double modulators[3][2] = { { d, d }, { 1.00405 * f, 1.00405 * d }, { 2.0 * d, 3.0 * d } };
    modulatorStep0 = stepOf (modulators[algorithm][0], sampleRate);
    modulatorStep1 = stepOf (modulators[algorithm][1], sampleRate);
    index = 0.95f * fraction (kBright);
    modDecay = dsp::fall60 (seconds (kModDecay) * sampleRate);
    feedback = 0.35f * fraction (kFeedback);
    amplitude = 0.7f * clampUnit (velocity);
    carrier0 = carrier1 = modulator0 = modulator1 = 0.0;
    feedbackSample = 0.0f;
    modEnvelope = 1.0f;
    startEnvelopeFrom (kAttack, kDecay);
}

float SyFm::operatorSample()
{
    dsp::advancePhase (carrier0, carrierStep0);
    dsp::advancePhase (carrier1, carrierStep1);
    dsp::advancePhase (modulator0, modulatorStep0);
    dsp::advancePhase (modulator1, modulatorStep1);
    // Starts at index and settles at a quarter of it, so some modulation remains after the decay.
    const float depth = (0.25f + 0.75f * modEnvelope) * index;
    modEnvelope *= modDecay;

    const auto e0 = static_cast<float> (carrier0);
    const auto e1 = static_cast<float> (carrier1);
    const auto m0 = static_cast<float> (modulator0);
    // This operator feeds its own last output back into its phase; trigger clears feedbackSample
    // so that nothing carries over from the previous note.
    const float h = sine (static_cast<float> (modulator1) + feedback * feedbackSample);
    feedbackSample = h;

    switch (algorithm)
    {
        case 1:
            // Two independent pairs, averaged; here m0 is heard directly as a carrier, not used as
            // a modulator.
            return (sine (m0 + depth * h) + sine (e0 + depth * sine (e1))) * 0.5f;
        case 2:
            // Three modulators act side by side on the one audible operator, e0, the higher ones
            // with smaller weights.
            return sine (e0 + 0.6f * depth * (sine (e1) + 0.5f * sine (m0) + 0.33f * h));
        default:
        {
            // A chain of four: h shifts m0, o1 shifts e1, and o2 shifts e0, the only one heard.
            const float o1 = sine (m0 + 0.5f * depth * h);
            const float o2 = sine (e1 + 0.7f * depth * o1);
            return sine (e0 + depth * o2);
        }
    }
}

void SyFm::process (float* out, int n)
{
    if (! active)
        return;

    for (int i = 0; i < n; ++i)
    {
        const float y = operatorSample() * amplitude;
        const bool sounding = stepEnvelope();
        out[i] += y * envelope.level;
        if (! sounding)
            return;
    }
}
} // namespace tarvo
