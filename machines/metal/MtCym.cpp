#include "machines/metal/MtCym.h"

#include "machines/dsp/Envelope.h"

#include <algorithm>
#include <cmath>

namespace tarvo
{

namespace
{
// Catalogue rows.
constexpr int kMtCymSlot = 28;
enum Param { Size, Decay, Rich, Top, Ttun, Peak, Hpf };

constexpr float kMaxPeak = 14000.0f;
constexpr float kPeakSeconds = 0.03f;
constexpr float kOutputGain = 0.233f;
// Below this scale (-120 dB) the faded peak is left out and its filter stops.
constexpr float kPeakFloor = 1.0e-6f;
} // namespace

MtCym::MtCym() : CatalogueMachine (kMtCymSlot) {}

void MtCym::prepare (double rate, int)
{
    sampleRate = rate;
    cluster.sampleRate = rate;
    highPass.sampleRate = rate;
    peakBand.sampleRate = rate;
    reset();
}

void MtCym::reset()
{
    active = false;
    envelopeA = 0.0f;
    envelopeB = 0.0f;
    envelopeC = 0.0f;
    cluster.startPhases();
    highPass.clear();
    peakBand.clear();
}

void MtCym::trigger (float vel)
{
    const float size = physical (Size);
    const float top = values[Top];
    const float rich = values[Rich];

    cluster.tune (size, 0.7f + 0.75f * values[Ttun]);
    for (int i = 0; i < metal::kOscillators; ++i)
        cluster.weights[i] = i < metal::kGroupSize ? 1.0f : top;
    cluster.gainA = cluster.gainB = 1.0f / std::sqrt (3.0f + 3.0f * top * top);
    cluster.ringAmount = rich;
    cluster.ringGain = 1.0f / std::sqrt (1.0f + 0.4f * rich * rich);
    cluster.startPhases();

    const float peakFrequency = std::min (7.0f * size, kMaxPeak);
    highPass.set (physical (Hpf), 0.8f);
    peakBand.set (peakFrequency, 9.0f);
    highPass.clear();
    peakBand.clear();
    peakNormalisation = (float) (0.03 * sampleRate / peakFrequency);

    const float decaySeconds = physical (Decay) * 0.001f;
    coefficientA = dsp::c60 (decaySeconds, sampleRate);
    coefficientB = dsp::c60 (0.45f * decaySeconds, sampleRate);
    coefficientC = dsp::c60 (kPeakSeconds, sampleRate);
    peakAmount = values[Peak];
    envelopeA = envelopeB = envelopeC = 1.0f;
    velocity = clampUnit (vel);
    active = true;
}

void MtCym::process (float* out, int n)
{
    if (! active || n < 1)
        return;

    for (int i = 0; i < n; ++i)
    {
        float a, b;
        cluster.processSplit (a, b);
        float x = envelopeA * a + envelopeB * b;
        if (peakAmount * peakNormalisation * envelopeC > kPeakFloor)
            x += peakAmount * peakNormalisation * envelopeC * peakBand.tick (a + b).bp;

        out[i] += kOutputGain * velocity * highPass.tick (x).hp;
        envelopeA *= coefficientA;
        envelopeB *= coefficientB;
        envelopeC *= coefficientC;

        if (envelopeA < dsp::kEndThreshold)
        {
            reset();
            return;
        }
    }
}

} // namespace tarvo
