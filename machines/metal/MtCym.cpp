/*
 * Renders a cymbal from two groups of squares with separate envelopes, plus a band-passed peak,
 * all through a high-pass. trigger tunes the cluster and hands a copy to the edge bank, which does
 * the sounding from then on. process renders in up to two passes, first with the peak and then
 * without it once it has faded, both continuing from the same state.
 */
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
    state.highPass.sampleRate = rate;
    state.peakBand.sampleRate = rate;
    reset();
}

void MtCym::reset()
{
    active = false;
    state.envelopeA = 0.0f;
    state.envelopeB = 0.0f;
    state.envelopeC = 0.0f;
    cluster.startPhases();
    state.highPass.clear();
    state.peakBand.clear();
}

void MtCym::trigger (float vel)
{
    const float size = physical (Size);
    const float top = values[Top];
    const float rich = values[Rich];

    cluster.tune (size, 0.7f + 0.75f * values[Ttun]);
    for (int i = 0; i < metal::kOscillators; ++i)
        cluster.weights[i] = i < metal::kGroupSize ? 1.0f : top;
    // Divides by the root of the summed squared weights, so the level holds steady as top changes:
    // 0.577 at top 0, 0.408 at top 1.
    cluster.gainA = cluster.gainB = 1.0f / std::sqrt (3.0f + 3.0f * top * top);
    cluster.ringAmount = rich;
    cluster.ringGain = 1.0f / std::sqrt (1.0f + 0.4f * rich * rich);
    cluster.startPhases();
    // The bank copies the cluster, so this must follow the tuning, weights, gains and phases;
    // later changes to the cluster would not be heard until the next start.
    state.bank.start (cluster);

    const float peakFrequency = std::min (7.0f * size, kMaxPeak);
    state.highPass.set (physical (Hpf), 0.8f);
    state.peakBand.set (peakFrequency, 9.0f);
    state.highPass.clear();
    state.peakBand.clear();
    peakNormalisation = (float) (0.03 * sampleRate / peakFrequency);

    const float decaySeconds = physical (Decay) * 0.001f;
    coefficientA = dsp::c60 (decaySeconds, sampleRate);
    coefficientB = dsp::c60 (0.45f * decaySeconds, sampleRate);
    coefficientC = dsp::c60 (kPeakSeconds, sampleRate);
    peakAmount = values[Peak];
    state.envelopeA = state.envelopeB = state.envelopeC = 1.0f;
    velocity = clampUnit (vel);
    active = true;
}

bool MtCym::peakSounds() const { return peakAmount * peakNormalisation * state.envelopeC > kPeakFloor; }

void MtCym::process (float* out, int n)
{
    if (! active || n < 1)
        return;

    // If the note ends in the first pass, active is already false and the second is skipped.
    const int done = peakSounds() ? render<true> (out, n) : 0;
    if (active && done < n)
        render<false> (out + done, n - done);
}

// Renders up to n samples on local copies of the state; with the peak, stops
// at the first sample where it has faded (it stays faded: its envelope only
// falls). Returns the samples rendered.
template <bool withPeak>
int MtCym::render (float* out, int n)
{
    Moving s = state;
    const float peakScale = peakAmount * peakNormalisation;
    const float gain = kOutputGain * velocity;
    bool ended = false;

    int i = 0;
    for (; i < n && ! ended; ++i)
    {
        // Checked before the bank advances, so the sample that stops this pass is still unrendered
        // and becomes the first of the plain pass.
        if (withPeak && ! (peakScale * s.envelopeC > kPeakFloor))
            break;

        float a, b;
        s.bank.next (a, b);
        float x = s.envelopeA * a + s.envelopeB * b;
        if (withPeak)
            x += peakScale * s.envelopeC * s.peakBand.tick (a + b).bp;

        out[i] += gain * s.highPass.tick (x).hp;
        s.envelopeA *= coefficientA;
        s.envelopeB *= coefficientB;
        if (withPeak)
            s.envelopeC *= coefficientC;
        // Envelope A alone decides the end, as B has 0.45 of its decay time and is already lower.
        ended = s.envelopeA < dsp::kEndThreshold;
    }

    // Stored before the reset; the other way round, the old envelopes and filter states would
    // overwrite the cleared ones.
    state = s;
    if (ended)
        reset();
    return i;
}

} // namespace tarvo
