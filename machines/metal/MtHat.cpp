/*
 * Plays a hat note by crossfading a metal oscillator bank with band-passed noise, filtering the
 * mix and scaling it by two summed exponential decays. A trigger copies the parameters into
 * coefficients and restarts oscillators, filters and envelopes; process then adds samples to the
 * output until the envelopes have faded, and resets the machine. The sample rate must be set
 * through prepare before a trigger, since the filter and decay coefficients are computed from it.
 */
#include "machines/metal/MtHat.h"

#include "machines/dsp/Envelope.h"
#include "machines/dsp/Noise.h"

#include <algorithm>
#include <iterator>

namespace tarvo
{

namespace
{
// Catalogue rows.
constexpr int kMtHatSlot = 26;
constexpr int kMtOpenSlot = 27;
enum Param { Size, Gap, Decay, Mtal, Hpf, Lpf };

constexpr float kStretch = 1.075f;
constexpr float kWeights[metal::kOscillators] = { 1.0f, 1.0f, 1.0f, 0.85f, 0.85f, 0.85f };
// 3 x 1 + 3 x 0.7225 = 5.1675, whose root is 2.2732.
constexpr float kGroupGain = 0.43990585f; // 1 / sqrt of the summed squared weights
constexpr float kShortSeconds = 0.04f;
constexpr float kNoiseGain = 2.6f;
constexpr float kMaxNoiseBand = 16000.0f;
} // namespace

MtHatBase::MtHatBase (int catalogueSlot, float gain)
    : CatalogueMachine (catalogueSlot), outputGain (gain)
{
}

void MtHatBase::prepare (double rate, int)
{
    sampleRate = rate;
    cluster.sampleRate = rate;
    state.highPass.sampleRate = rate;
    state.lowPass.sampleRate = rate;
    state.noiseBand.sampleRate = rate;
    // Zeroed here and not in reset, which process calls at the end of a note, so a note's end
    // leaves the counter alone.
    triggerCounter = 0;
    reset();
}

void MtHatBase::reset()
{
    active = false;
    state.envelopeA = 0.0f;
    state.envelopeB = 0.0f;
    cluster.startPhases();
    state.highPass.clear();
    state.lowPass.clear();
    state.noiseBand.clear();
}

void MtHatBase::trigger (float vel)
{
    const float size = physical (Size);

    cluster.tune (size, kStretch);
    std::copy (std::begin (kWeights), std::end (kWeights), cluster.weights);
    cluster.gainA = kGroupGain;
    cluster.gainB = kGroupGain;
    cluster.ringAmount = 0.0f;
    cluster.ringGain = 1.0f;
    cluster.startPhases();
    // The bank starts from the cluster, so tuning, weights, gains and phases have to be set before
    // this.
    state.bank.start (cluster);

    state.highPass.set (physical (Hpf), 0.8f);
    state.lowPass.set (physical (Lpf), 0.7f);
    // The noise band sits at four times the size and stops at the cap: a size of 5000 would give
    // 20000 and is held at 16000.
    state.noiseBand.set (std::min (4.0f * size, kMaxNoiseBand), 0.9f);
    state.highPass.clear();
    state.lowPass.clear();
    state.noiseBand.clear();

    state.noise = dsp::noteSeed (dsp::reseed::kMtHat, triggerCounter);
    coefficientA = dsp::c60 (kShortSeconds, sampleRate);
    coefficientB = dsp::c60 (physical (Decay) * 0.001f, sampleRate);
    gap = values[Gap];
    metalMix = values[Mtal];
    // Both envelopes start at 1, so their weighted sum starts at 1 + gap; this scales the peak
    // back to 1 for any gap. With gap 0.5 the sum 1.5 is multiplied by 0.6667.
    gapNormalisation = 1.0f / (1.0f + gap);
    state.envelopeA = 1.0f;
    state.envelopeB = 1.0f;
    velocity = clampUnit (vel);
    active = true;
}

void MtHatBase::process (float* out, int n)
{
    if (! active || n < 1)
        return;

    Moving s = state;
    bool ended = false;
    for (int i = 0; i < n && ! ended; ++i)
    {
        float a, b;
        s.bank.next (a, b);
        const float band = kNoiseGain * s.noiseBand.tick (dsp::nextNoise (s.noise)).bp;
        const float x = metalMix * (a + b) + (1.0f - metalMix) * band;
        const float envelope = (s.envelopeA + gap * s.envelopeB) * gapNormalisation;
        const float y = s.lowPass.tick (s.highPass.tick (x).hp).lp;

        out[i] += y * velocity * outputGain * envelope;
        s.envelopeA *= coefficientA;
        s.envelopeB *= coefficientB;
        // Tests the sum before normalisation; the rest of the block is then left as it was.
        ended = s.envelopeA + gap * s.envelopeB < dsp::kEndThreshold;
    }

    // Stored before the reset, which would otherwise be overwritten by the finished note's state.
    state = s;
    if (ended)
        reset();
}

MtHat::MtHat() : MtHatBase (kMtHatSlot, 0.553f) {}

MtOpen::MtOpen() : MtHatBase (kMtOpenSlot, 0.517f) {}

} // namespace tarvo
