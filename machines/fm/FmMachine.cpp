#include "machines/fm/FmMachine.h"

#include "machines/ParamLaw.h"
#include "machines/dsp/Envelope.h"
#include "machines/dsp/Noise.h"
#include "machines/dsp/Oscillators.h"

#include <cmath>

namespace tarvo
{
namespace
{
constexpr float kFilterDamping = 1.0f / 1.4f;

// A preset range mapped exponentially by the clamped normalised value.
float logRange (float minimum, float maximum, float v)
{
    return minimum * std::pow (maximum / minimum, clampUnit (v));
}

// Keeps the fractional part of a phase that reached 1 (an increment may pass a whole cycle).
void wrapPhase (float& phase)
{
    if (phase >= 1.0f)
        phase -= std::floor (phase);
}
} // namespace

FmMachine::FmMachine (int catalogueSlot, const FmConfig& preset)
    : CatalogueMachine (catalogueSlot), config (preset)
{
}

void FmMachine::prepare (double rate, int /*maxBlock*/)
{
    sampleRate = rate;
    filter.sampleRate = rate;
    filter.clear();
    triggerCount = 0;
    reset();
}

void FmMachine::reset()
{
    active = false;
    filter.clear();
    amplitudeEnvelope = indexEnvelope = pitchEnvelope = 0.0f;
    carrierPhase = modulatorPhase = previousModulator = 0.0f;
}

void FmMachine::trigger (float vel)
{
    const float* p = values.values;
    endFrequency = logRange (config.pitchMin, config.pitchMax, p[0]);
    startFrequency = endFrequency * std::pow (2.0f, clampUnit (p[5]) * config.bendMax / 12.0f);

    ratio = kFmRatios[fmRatioIndex (p[1], config.ratioMin, config.ratioMax)];
    modIndex = clampUnit (p[2]) * config.indexMax;
    feedback = p[4] * 0.5f;

    const float decayMs = logRange (config.decayMin, config.decayMax, p[6]);
    pitchCoefficient = dsp::cE (0.2f * decayMs / 1000.0f, sampleRate);
    amplitudeCoefficient = dsp::c60 (decayMs / 1000.0f, sampleRate);

    const float indexDecayMs = logRange (config.indexDecayMin, config.indexDecayMax, p[3]);
    indexCoefficient = dsp::c60 (indexDecayMs / 1000.0f, sampleRate);

    filter.setDamping (logRange (config.cutoffMin, config.cutoffMax, p[7]), kFilterDamping);

    velocity = clampUnit (vel);
    noise = dsp::noteSeed (dsp::reseed::kFm, triggerCount);
    amplitudeEnvelope = indexEnvelope = pitchEnvelope = 1.0f;
    carrierPhase = modulatorPhase = previousModulator = 0.0f;
    active = true;
}

void FmMachine::process (float* out, int n)
{
    if (! active || n < 1)
        return;

    // Local copies: the output stores cannot alias them, so they stay in registers.
    float carrier = carrierPhase, modulator = modulatorPhase, last = previousModulator;
    float index = indexEnvelope, pitch = pitchEnvelope, level = amplitudeEnvelope;
    dsp::Svf tone = filter;
    std::uint32_t rng = noise;
    auto keep = [&] {
        carrierPhase = carrier;
        modulatorPhase = modulator;
        previousModulator = last;
        indexEnvelope = index;
        pitchEnvelope = pitch;
        amplitudeEnvelope = level;
        filter = tone;
        noise = rng;
    };

    const float period = static_cast<float> (1.0 / sampleRate);
    for (int i = 0; i < n; ++i)
    {
        const float f = (startFrequency - endFrequency) * pitch + endFrequency;
        const float fm = ratio * f;
        carrier += f * period;
        wrapPhase (carrier);
        modulator += fm * period;
        wrapPhase (modulator);

        // The modulator's phase is below 1 and the feedback at most half a turn.
        const float mod = dsp::polySineNearTurn (modulator + feedback * last);
        last = mod;
        float c = dsp::polySine (carrier + modIndex * index * mod);
        index *= indexCoefficient;
        pitch *= pitchCoefficient;

        if (config.noiseAmount > 0.0f)
            c = c + (dsp::nextNoise (rng) - c) * config.noiseAmount;

        const auto filtered = tone.tick (c);
        const float y = config.highPass ? filtered.hp : filtered.lp;
        out[i] += velocity * y * level;
        level *= amplitudeCoefficient;

        if (level < dsp::kEndThreshold)
        {
            reset();
            return;
        }
    }
    keep();
}
} // namespace tarvo
