/*
 * Renders an FM voice along two paths that run the same per-sample steps: process takes one voice,
 * while Lanes takes several side by side. A trigger turns the normalised values into frequencies,
 * per-sample decay factors and filter settings, and needs the sample rate that prepare stores.
 * Rendering advances the phases and envelopes, adds to the output and resets the voice once its
 * level passes the end threshold. A change to the steps of one path has to be mirrored in the
 * other, or a voice would sound different when batched.
 */
#include "machines/fm/FmMachine.h"

#include "machines/ParamLaw.h"
#include "machines/dsp/Envelope.h"
#include "machines/dsp/Lanes.h"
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
    // Equal steps of v give equal ratios: from 50 to 200, v = 0.5 gives 50 * 4^0.5 = 100. The
    // minimum is a divisor, so it must not be 0.
    return minimum * std::pow (maximum / minimum, clampUnit (v));
}

// A turn within -0.5..1.5 taken to -0.5..0.5: a branch taken once a period
// (predicted) keeps the wrap off the modulator's feedback chain; lanes select.
float nearTurn (float p)
{
    // One subtraction is enough only because p stays below 1.5: 1.3 becomes 0.3, and 0.5 itself
    // becomes -0.5.
    if (p >= 0.5f)
        p -= 1.0f;
    return p;
}

dsp::lanes::Floats nearTurn (dsp::lanes::Floats p) { return dsp::lanes::select (p >= 0.5f, p - 1.0f, p); }

// Keeps the fractional part of a phase that reached 1 (an increment may pass a whole cycle).
void wrapPhase (float& phase)
{
    // The floor removes several turns at once, so 2.3 becomes 0.3; a phase below 1 skips the call.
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
    // The count goes into the seed of each note, so it restarts here but not in reset, which also
    // runs at the end of every finished note.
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
    // The bend is in semitones above the end frequency: with bendMax 12 and p[5] at 1, the sweep
    // starts an octave up, at twice endFrequency.
    startFrequency = endFrequency * std::pow (2.0f, clampUnit (p[5]) * config.bendMax / 12.0f);

    ratio = kFmRatios[fmRatioIndex (p[1], config.ratioMin, config.ratioMax)];
    modIndex = clampUnit (p[2]) * config.indexMax;
    // With p[4] in 0..1 this is at most half a turn, which keeps the sum given to nearTurn inside
    // the range it can wrap.
    feedback = p[4] * 0.5f;

    const float decayMs = logRange (config.decayMin, config.decayMax, p[6]);
    // The pitch sweep gets a fifth of the amplitude's decay time: a 500 ms decay passes 0.1 s
    // here.
    pitchCoefficient = dsp::cE (0.2f * decayMs / 1000.0f, sampleRate);
    amplitudeCoefficient = dsp::c60 (decayMs / 1000.0f, sampleRate);

    const float indexDecayMs = logRange (config.indexDecayMin, config.indexDecayMax, p[3]);
    indexCoefficient = dsp::c60 (indexDecayMs / 1000.0f, sampleRate);

    filter.setDamping (logRange (config.cutoffMin, config.cutoffMax, p[7]), kFilterDamping);

    velocity = clampUnit (vel);
    noise = dsp::noteSeed (dsp::reseed::kFm, triggerCount);
    // With the pitch envelope at 1 the first sample runs at startFrequency, and the zeroed phases
    // give each note the same starting point.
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
    // Writes the local state back for the next block. The early exit below skips it, as it would
    // overwrite what reset has just cleared.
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
    const float sweep = startFrequency - endFrequency;
    for (int i = 0; i < n; ++i)
    {
        const float f = sweep * pitch + endFrequency;
        const float fm = ratio * f;
        carrier += f * period;
        wrapPhase (carrier);
        modulator += fm * period;
        wrapPhase (modulator);

        // The modulator's phase is below 1 and the feedback at most half a turn.
        const float mod = dsp::polySineNearCoarse (nearTurn (modulator + feedback * last));
        // The modulator hears its own output one sample late, which is what makes the feedback
        // computable.
        last = mod;
        // The index envelope fades the phase modulation separately from the loudness: with
        // modIndex 2 and index 0.5 the carrier swings by about one turn either way.
        float c = dsp::polySineCoarse (carrier + modIndex * index * mod);
        index *= indexCoefficient;
        pitch *= pitchCoefficient;

        // A crossfade, not an addition: 0.25 leaves three quarters of the tone. At 0 no noise is
        // drawn, so the generator's state stays put.
        if (config.noiseAmount > 0.0f)
            c = c + (dsp::nextNoise (rng) - c) * config.noiseAmount;

        const auto filtered = tone.tick (c);
        const float y = config.highPass ? filtered.hp : filtered.lp;
        out[i] += velocity * y * level;
        level *= amplitudeCoefficient;

        // Tested after the sample is written, so the rest of the block keeps what other voices
        // have added.
        if (level < dsp::kEndThreshold)
        {
            reset();
            return;
        }
    }
    keep();
}

// Up to four FM voices side by side, of any presets: the steps of process, lane by lane.
struct FmMachine::Lanes
{
    using Floats = dsp::lanes::Floats;
    using Ints = dsp::lanes::Ints;

    // A lane that was not loaded has a null voice here, so keep and end are only for loaded lanes.
    FmMachine* voices[dsp::lanes::kLanes] {};
    Floats sweep {}, endFrequency {}, ratio {}, period {}, carrier {}, modulator {}, feedback {}, last {};
    Floats modIndex {}, index {}, indexCoefficient {}, pitch {}, pitchCoefficient {};
    Floats noiseAmount {}, velocity {}, level {}, levelCoefficient {};
    dsp::lanes::SvfLanes tone;
    Ints noisy {}, highPass {};
    dsp::lanes::Words rng {};
    bool anyNoisy = false; // the noise is drawn only when a lane mixes it in

    // Copies one voice into a lane and reports whether it is sounding. The cast is unchecked: the
    // machine must be an FmMachine, of any preset.
    bool load (int lane, Machine& machine)
    {
        FmMachine& v = static_cast<FmMachine&> (machine);
        voices[lane] = &v;
        sweep[lane] = v.startFrequency - v.endFrequency;
        endFrequency[lane] = v.endFrequency;
        ratio[lane] = v.ratio;
        period[lane] = static_cast<float> (1.0 / v.sampleRate);
        carrier[lane] = v.carrierPhase;
        modulator[lane] = v.modulatorPhase;
        feedback[lane] = v.feedback;
        last[lane] = v.previousModulator;
        modIndex[lane] = v.modIndex;
        index[lane] = v.indexEnvelope;
        indexCoefficient[lane] = v.indexCoefficient;
        pitch[lane] = v.pitchEnvelope;
        pitchCoefficient[lane] = v.pitchCoefficient;
        noiseAmount[lane] = v.config.noiseAmount;
        // Masks for select: -1 sets all the bits of a lane, 0 clears them.
        noisy[lane] = v.config.noiseAmount > 0.0f ? -1 : 0;
        anyNoisy = anyNoisy || v.config.noiseAmount > 0.0f;
        highPass[lane] = v.config.highPass ? -1 : 0;
        velocity[lane] = v.velocity;
        level[lane] = v.amplitudeEnvelope;
        levelCoefficient[lane] = v.amplitudeCoefficient;
        tone.load (lane, v.filter);
        rng[lane] = v.noise;
        return v.active;
    }

    // The fractional part of a phase at or above 0 (below 2^31), as wrapPhase keeps it.
    static Floats fraction (Floats p) { return p - __builtin_convertvector (__builtin_convertvector (p, Ints), Floats); }

    // Lanes cannot branch separately, so both filter outputs and both noise cases are computed and
    // a mask picks per voice.
    Floats step()
    {
        using dsp::lanes::select;
        const Floats f = sweep * pitch + endFrequency;
        const Floats fm = ratio * f;
        carrier = fraction (carrier + f * period);
        modulator = fraction (modulator + fm * period);

        const Floats mod = dsp::polySineNearCoarse (nearTurn (modulator + feedback * last));
        last = mod;
        Floats c = dsp::polySineCoarse (carrier + modIndex * index * mod);
        index *= indexCoefficient;
        pitch *= pitchCoefficient;

        if (anyNoisy)
        {
            const Floats noise = dsp::lanes::nextNoise (rng);
            c = select (noisy, c + (noise - c) * noiseAmount, c);
        }

        const auto filtered = tone.tick (c);
        const Floats y = select (highPass, filtered.hp, filtered.lp);

        const Floats out = velocity * y * level;
        level *= levelCoefficient;
        return out;
    }

    // Read after step, which has already lowered the level: a lane marked here has given its last
    // sample.
    Ints ending() const { return level < dsp::kEndThreshold; }

    void keep (int lane)
    {
        FmMachine& v = *voices[lane];
        v.carrierPhase = carrier[lane];
        v.modulatorPhase = modulator[lane];
        v.previousModulator = last[lane];
        v.indexEnvelope = index[lane];
        v.pitchEnvelope = pitch[lane];
        v.amplitudeEnvelope = level[lane];
        tone.keep (lane, v.filter);
        // One noisy lane advances the generators of all lanes, so a voice without noise keeps its
        // old state, just as process would leave it.
        if (v.config.noiseAmount > 0.0f)
            v.noise = rng[lane];
    }

    void end (int lane) { voices[lane]->reset(); }
};

void FmMachine::renderBatch (Machine* const* machines, float* const* outs, int count, int n)
{
    dsp::lanes::renderSideBySide<Lanes> (machines, outs, count, n);
}
} // namespace tarvo
