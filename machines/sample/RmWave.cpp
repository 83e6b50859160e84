/*
 * Plays a note by reading interpolated single-cycle tables at a gliding pitch and adding the
 * result to the output. trigger turns the parameters into per-note values, so later parameter
 * changes wait for the next note. For each sample process picks a table level for the current
 * frequency, reads it and lowers the amplitude, which also drives the frame sweep and ends the
 * note. prepare must come before trigger, since the glide and decay factors depend on the sample
 * rate.
 */
#include "machines/sample/RmWave.h"

#include "machines/MachineLayouts.h"
#include "machines/ParamLaw.h"
#include "machines/dsp/Envelope.h"
#include "machines/dsp/Noise.h"

#include <algorithm>
#include <cmath>

namespace tarvo
{
namespace
{
constexpr int kWaveSlot = 45;
enum Param { Pitch, Bend, BendTime, Decay, Wave, Sweep, Click };

constexpr double kClickSeconds = 0.003;
constexpr float kClickGain = 0.6f;
constexpr float kOutputGain = 0.55f;
constexpr float kEndLevel = 1.0e-4f;
constexpr float kHighestHarmonicShare = 0.45f; // of the sample rate
constexpr int kTopHarmonic = RmWave::kFrameSize / 2;
} // namespace

RmWave::RmWave() : parameters (params())
{
    // An empty reference still installs a sine table, which tableValue needs because it reads
    // tables without a null test.
    setSample ({});
}

ParamLayout RmWave::params() const { return catalogueLayout (kWaveSlot); }

float RmWave::physical (int index) const { return physicalValue (catalogueLayout (kWaveSlot).specs[index], parameters[index]); }

void RmWave::prepare (double rate, int)
{
    sampleRate = rate;
    clickNoise.prepare (rate);
    reset();
}

void RmWave::reset()
{
    active = false;
    silence();
}

void RmWave::silence()
{
    amplitude = 0.0f;
    glide = 0.0f;
    phase = 0.0;
    clickNoise.level = 0.0f;
    clickNoise.lowpass = 0.0f;
}

void RmWave::trigger (float v)
{
    baseFrequency = physical (Pitch);
    startFrequency = baseFrequency * std::exp2 (physical (Bend) / 12.0f);
    glideFactor = dsp::cE (physical (BendTime) * 0.001, sampleRate);
    decayFactor = dsp::c60 (physical (Decay) * 0.001, sampleRate);
    velocity = clampUnit (v);
    wave = parameters[Wave];
    // Maps 0..1 to -1..1, so 0.5 holds the frame position still.
    sweep = 2.0f * parameters[Sweep] - 1.0f;
    click = parameters[Click];
    phase = 0.0;
    amplitude = 1.0f;
    glide = 1.0f;
    if (click > 0.0f)
        clickNoise.start (kClickSeconds, dsp::noteSeed (dsp::reseed::kRmWave, triggerCount));
    active = true;
}

// The richest level whose highest harmonic stays below 0.45 of the rate.
int RmWave::levelFor (float frequency) const
{
    // At 48 kHz the limit is 21600 Hz. For 110 Hz, levels 0 to 2 reach 112640, 56320 and 28160 Hz,
    // so level 3, reaching 14080 Hz, is chosen.
    const float limit = kHighestHarmonicShare * static_cast<float> (sampleRate);
    for (int k = 0; k < kLevels - 1; ++k)
        if (frequency * static_cast<float> (kTopHarmonic >> k) < limit)
            return k;
    return kLevels - 1;
}

// The table at the current phase, between frame trunc(x) and the next.
float RmWave::tableValue (int level, float framePosition) const
{
    const auto& table = tables->levels[static_cast<size_t> (level)];
    const int frame = static_cast<int> (framePosition);
    // The scan stops at the last frame, whereas j1 below wraps to 0 because each frame is one
    // closed cycle.
    const int next = std::min (frame + 1, frames - 1);
    const double j = phase * kFrameSize;
    const int j0 = static_cast<int> (j);
    const int j1 = j0 + 1 < kFrameSize ? j0 + 1 : 0;
    const auto fraction = static_cast<float> (j - j0);
    const auto read = [&] (int f) {
        const float* s = table.data() + static_cast<size_t> (f) * kFrameSize;
        return s[j0] + (s[j1] - s[j0]) * fraction;
    };
    const float a = read (frame);
    const float b = read (next);
    return a + (b - a) * (framePosition - static_cast<float> (frame));
}

void RmWave::process (float* out, int n)
{
    if (! active || n < 1)
        return;

    for (int i = 0; i < n; ++i)
    {
        // glide falls from 1 towards 0, moving the pitch linearly in hertz; a bend of 12 semitones
        // starts at twice the base.
        const float f = baseFrequency + (startFrequency - baseFrequency) * glide;
        glide *= glideFactor;
        // With wave 0.25, sweep 0.5, amplitude 0.5 and 64 frames, x is 31.5, halfway between
        // frames 31 and 32.
        const float x = std::clamp (wave + sweep * (1.0f - amplitude), 0.0f, 1.0f) * static_cast<float> (frames - 1);
        const float value = tableValue (levelFor (f), x);
        phase += static_cast<double> (f) / sampleRate;
        // Keeps the phase below 1, so that j0 in tableValue stays inside the frame.
        phase -= std::floor (phase);
        amplitude *= decayFactor;
        float s = amplitude * value;
        if (click > 0.0f && clickNoise.level > 0.0f)
            s += kClickGain * click * clickNoise.tick();
        out[i] += kOutputGain * velocity * s;
        // The note ends 80 dB below its start, and silence() then also cuts a click that is still
        // sounding.
        if (amplitude < kEndLevel)
        {
            active = false;
            silence();
            return;
        }
    }
}
} // namespace tarvo
