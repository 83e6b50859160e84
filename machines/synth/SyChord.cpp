/*
 * Sounds up to four detuned oscillators under one envelope. trigger does the pitch work and fixes
 * each voice's increment for the whole note, so process only advances phases, blends saw with
 * square and sums the voices in use. The envelope is stepped after the sum, and the sample on
 * which it ends is scaled by 0 before process returns.
 */
#include "machines/synth/SyChord.h"

#include <algorithm>
#include <cmath>

namespace tarvo
{
namespace
{
enum : int { kPitch, kChord, kVoices, kInversion, kWave, kDetune, kAttack, kDecay };

constexpr int kSlot = 49;

// Chord shapes 1..11, semitones above the root.
const int chords[11][4] = {
    { 0, 4, 7, 12 }, { 0, 3, 7, 12 }, { 0, 2, 7, 12 }, { 0, 5, 7, 12 }, { 0, 4, 7, 10 },  { 0, 3, 7, 10 },
    { 0, 4, 7, 11 }, { 0, 7, 12, 19 }, { 0, 12, 19, 24 }, { 0, 3, 6, 9 }, { 0, 4, 8, 12 },
};

// Detune of each voice, in units of the "detune" cents.
const float kDetuneShares[4] = { -1.0f, -1.0f / 3.0f, 1.0f / 3.0f, 1.0f };
// Quarter-cycle offsets keep the voices from starting in step, where their saw edges would
// coincide.
const float kStartPhases[4] = { 0.0f, 0.25f, 0.5f, 0.75f };
} // namespace

SyChord::SyChord()
    : SyBase (kSlot)
{
}

std::array<int, 4> SyChord::stack (int chord, int inversion)
{
    const int* row = chords[std::clamp (chord - 1, 0, 10)];
    std::array<int, 4> notes {};
    // Raises the first notes by an octave without reordering them: chord 1 with inversion 1
    // becomes 12, 4, 7, 12. The fourth note stays put whatever the inversion.
    for (int j = 0; j < 4; ++j)
        notes[static_cast<size_t> (j)] = row[j] + (j < inversion && j < 3 ? 12 : 0);
    return notes;
}

void SyChord::reset()
{
    phases = {};
    silence();
}

void SyChord::trigger (float velocity)
{
    const std::array<int, 4> notes = stack (whole (kChord), whole (kInversion));
    // At least 1, because the amplitude is divided by the root of this count.
    voices = std::clamp (whole (kVoices), 1, 4);
    const double root = physical (kPitch);
    const double cents = physical (kDetune);
    for (size_t j = 0; j < 4; ++j)
    {
        // A detune of 12 puts the voices at -12, -4, 4 and 12 cents, which keeps even equal notes
        // of a chord apart.
        const double octaves = notes[j] / 12.0 + cents * kDetuneShares[j] / 1200.0;
        increments[j] = limitedIncrement (root * std::exp2 (octaves), sampleRate);
        phases[j] = kStartPhases[j];
    }
    wave = fraction (kWave);
    amplitude = 0.55f * clampUnit (velocity) / std::sqrt (static_cast<float> (voices));
    startEnvelopeFrom (kAttack, kDecay);
}

void SyChord::process (float* out, int n)
{
    if (! active)
        return;

    for (int i = 0; i < n; ++i)
    {
        float sum = 0.0f;
        for (size_t j = 0; j < static_cast<size_t> (voices); ++j)
        {
            float& phase = phases[j];
            const float dt = increments[j];
            dsp::advancePhase (phase, dt);
            const float s = saw (phase, dt);
            // Subtracting a saw half a cycle away leaves a square of -0.5 and 0.5, half the saw's
            // range.
            const float square = (s - saw (offsetPhase (phase, 0.5f), dt)) * 0.5f;
            sum += wave * square + (1.0f - wave) * s;
        }
        const bool sounding = stepEnvelope();
        out[i] += sum * amplitude * envelope.level;
        if (! sounding)
            return;
    }
}
} // namespace tarvo
