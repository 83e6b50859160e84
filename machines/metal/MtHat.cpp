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
    highPass.sampleRate = rate;
    lowPass.sampleRate = rate;
    noiseBand.sampleRate = rate;
    triggerCounter = 0;
    reset();
}

void MtHatBase::reset()
{
    active = false;
    envelopeA = 0.0f;
    envelopeB = 0.0f;
    cluster.startPhases();
    highPass.clear();
    lowPass.clear();
    noiseBand.clear();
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
    bank.start (cluster);

    highPass.set (physical (Hpf), 0.8f);
    lowPass.set (physical (Lpf), 0.7f);
    noiseBand.set (std::min (4.0f * size, kMaxNoiseBand), 0.9f);
    highPass.clear();
    lowPass.clear();
    noiseBand.clear();

    noise = dsp::noteSeed (dsp::reseed::kMtHat, triggerCounter);
    coefficientA = dsp::c60 (kShortSeconds, sampleRate);
    coefficientB = dsp::c60 (physical (Decay) * 0.001f, sampleRate);
    gap = values[Gap];
    metalMix = values[Mtal];
    gapNormalisation = 1.0f / (1.0f + gap);
    envelopeA = 1.0f;
    envelopeB = 1.0f;
    velocity = clampUnit (vel);
    active = true;
}

void MtHatBase::process (float* out, int n)
{
    if (! active || n < 1)
        return;

    // The state in locals, which the writes to out cannot touch.
    metal::EdgeBank edges = bank;
    dsp::Svf high = highPass;
    dsp::Svf low = lowPass;
    dsp::Svf band = noiseBand;
    uint32_t seed = noise;
    float shortEnvelope = envelopeA;
    float longEnvelope = envelopeB;
    bool ended = false;

    for (int i = 0; i < n && ! ended; ++i)
    {
        float a, b;
        edges.next (a, b);
        const float noiseBandOut = kNoiseGain * band.tick (dsp::nextNoise (seed)).bp;
        const float x = metalMix * (a + b) + (1.0f - metalMix) * noiseBandOut;
        const float envelope = (shortEnvelope + gap * longEnvelope) * gapNormalisation;
        const float y = low.tick (high.tick (x).hp).lp;

        out[i] += y * velocity * outputGain * envelope;
        shortEnvelope *= coefficientA;
        longEnvelope *= coefficientB;
        ended = shortEnvelope + gap * longEnvelope < dsp::kEndThreshold;
    }

    bank = edges;
    highPass = high;
    lowPass = low;
    noiseBand = band;
    noise = seed;
    envelopeA = shortEnvelope;
    envelopeB = longEnvelope;
    if (ended)
        reset();
}

MtHat::MtHat() : MtHatBase (kMtHatSlot, 0.553f) {}

MtOpen::MtOpen() : MtHatBase (kMtOpenSlot, 0.517f) {}

} // namespace tarvo
