/*
 * Renders a snare note from two sines whose pitch glides from a bend to the base, and high-passed
 * noise with its own decay. process works in chunks: stepEnvelopes writes the levels and bent
 * frequencies, stepChunk turns the frequencies into phases, stepNoise multiplies the noise levels
 * by filtered noise, and the sines are computed and mixed last. stepNoise must follow
 * stepEnvelopes, since it reads the levels left in chunk.noises.
 */
#include "machines/analog2/VaSnare.h"

#include "machines/dsp/Noise.h"
#include "machines/dsp/Oscillators.h"

#include <cmath>

namespace tarvo
{
namespace
{
enum Param { kPitch, kDecay, kSnap, kNoiseDecay, kTone, kStyle, kBend };
} // namespace

VaSnare::VaSnare()
    : CatalogueMachine (61, va::kInitialRate)
{
}

void VaSnare::prepare (double rate, int)
{
    sampleRate = rate;
    noiseFilter.sampleRate = rate;
    silence();
}

void VaSnare::reset() { silence(); }

void VaSnare::silence()
{
    active = false;
    phase1 = phase2 = 0.0;
    toneEnvelope = noiseEnvelope = bendEnvelope = 0.0f;
    noiseFilter.clear();
}

void VaSnare::trigger (float v)
{
    const float style = values[kStyle];
    base = physical (kPitch);
    // Style narrows the second sine's ratio from 1.83 to 1.6, while its share in the mix below
    // rises from 0.55 to 0.85.
    ratio = 1.83f - 0.23f * style;
    toneFactor = va::decay60Ms (physical (kDecay), sampleRate);
    noiseFactor = va::decay60Ms (physical (kNoiseDecay), sampleRate);
    bendFactor = static_cast<float> (std::exp (-1.0 / (0.02 * sampleRate)));
    bend = physical (kBend);
    snappy = values[kSnap];
    mix = 0.55f + 0.3f * style;
    // Three octaves of cutoff: 1000 Hz at tone 0, 8000 Hz at tone 1.
    noiseFilter.setDamping (1000.0f * std::exp2 (3.0f * values[kTone]), va::kHighpassDamping);
    noiseFilter.clear();
    velocity = clampUnit (v);
    toneEnvelope = noiseEnvelope = bendEnvelope = 1.0f;
    phase1 = 0.0;
    phase2 = 0.25;
    rng = va::kSnareSeed;
    active = true;
}

void VaSnare::process (float* out, int n)
{
    if (! active || n < 1)
        return;

    // In chunks: phases, levels and the noise per sample, then the sines of
    // the chunk in one vectorised pass, then the mix.
    for (int start = 0; start < n; start += kChunk)
    {
        const int count = stepChunk (std::min (kChunk, n - start));
        float sines1[kChunk], sines2[kChunk];
        dsp::polySines (chunk.phases1, sines1, count);
        dsp::polySines (chunk.phases2, sines2, count);
        for (int i = 0; i < count; ++i)
        {
            const float tone = (sines1[i] + mix * sines2[i]) * chunk.toneLevels[i];
            out[start + i] += 0.75f * velocity * (0.55f * tone + chunk.noises[i]);
        }
        // Checked after the mix, because the chunk in which the note ends still holds samples to
        // be heard.
        if (! active)
            return;
    }
}

int VaSnare::stepChunk (int length)
{
    float frequencies[kChunk];
    const int count = stepEnvelopes (length, frequencies);
    for (int i = 0; i < count; ++i)
    {
        const float f1 = frequencies[i];
        va::advance (phase1, f1, sampleRate);
        va::advance (phase2, ratio * f1, sampleRate);
        chunk.phases1[i] = static_cast<float> (phase1);
        chunk.phases2[i] = static_cast<float> (phase2);
    }
    stepNoise (count);
    return count;
}

int VaSnare::stepEnvelopes (int length, float* frequencies)
{
    float exponents[kChunk];
    int count = length;
    for (int i = 0; i < length; ++i)
    {
        // The bend is in semitones: at 12 the exponent starts at 1, so the pitch starts an octave
        // above base and settles on it as bendEnvelope falls.
        exponents[i] = bend * bendEnvelope / 12.0f;
        chunk.toneLevels[i] = toneEnvelope;
        chunk.noises[i] = noiseEnvelope;

        toneEnvelope *= toneFactor;
        noiseEnvelope *= noiseFactor;
        bendEnvelope *= bendFactor;
        // The note lasts until both levels are below the end level, 100 dB down. A 60 dB decay of
        // 150 ms gets there after about 250 ms. The current sample was stored before the step, so
        // it still counts.
        if (toneEnvelope < va::kEndLevel && noiseEnvelope < va::kEndLevel)
        {
            active = false;
            count = i + 1;
            break;
        }
    }
    va::sweptFrequencies (base, exponents, frequencies, count);
    return count;
}

void VaSnare::stepNoise (int count)
{
    // The noise filter's states stepped as s1' = 2 bp - s1, s2' = 2 lp - s2 with
    // bp and lp expanded: a product and two sums from state to state instead of
    // five steps; its outputs from the halves of each state's old and new value.
    const auto& f = noiseFilter;
    const float c11 = 2.0f * f.a1 - 1.0f, c12 = -2.0f * f.a2, d1 = 2.0f * f.a2;
    const float c21 = 2.0f * f.a2, c22 = 1.0f - 2.0f * f.a3, d2 = 2.0f * f.a3;
    const float gain = snappy * 1.8f;
    float s1 = f.ic1, s2 = f.ic2;
    auto seed = rng;
    for (int i = 0; i < count; ++i)
    {
        const float x = dsp::nextNoise (seed);
        // Both new states need the old s1 and s2, so neither may be assigned until next1, next2
        // and the halves are computed.
        const float next1 = (c11 * s1 + d1 * x) + c12 * s2;
        const float next2 = (c22 * s2 + d2 * x) + c21 * s1;
        const float bp = 0.5f * (s1 + next1);
        const float lp = 0.5f * (s2 + next2);
        // High-pass output, the input less the damped band-pass and the low-pass, scaled by the
        // level already stored in this slot.
        chunk.noises[i] *= (x - f.k * bp - lp) * gain;
        s1 = next1;
        s2 = next2;
    }
    noiseFilter.ic1 = s1;
    noiseFilter.ic2 = s2;
    rng = seed;
}
} // namespace tarvo
