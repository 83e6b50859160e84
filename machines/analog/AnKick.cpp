/*
 * Renders a kick voice as a swept sine blended towards a triangle, plus a short click, either
 * alone or side by side with other kicks. trigger turns the parameters into start values and
 * per-sample coefficients; these depend on sampleRate, so prepare has to set a new rate first.
 * process has stepChunk fill the chunk buffers, takes the sines and mixes them into out. Lanes
 * does the same sums on copies of several voices and stores the moved state back. Both routes must
 * agree, so a change to one belongs in the other too.
 */
#include "machines/analog/AnKick.h"

#include "machines/analog/SweptPhaseLanes.h"
#include "machines/dsp/Envelope.h"

#include <algorithm>
#include <cmath>

namespace tarvo
{
namespace
{
enum Param { kPitch, kBend, kBendTime, kDecay, kHold, kClick, kMorph };
constexpr float kClickHz = 4000.0f;
} // namespace

AnKick::AnKick()
    : CatalogueMachine (0)
{
    // Gives the click an increment from the base class's sampleRate before prepare is called.
    clickIncrement = static_cast<float> (kClickHz / sampleRate);
}

void AnKick::prepare (double rate, int)
{
    sampleRate = rate;
    clickIncrement = static_cast<float> (kClickHz / rate);
    silence();
}

void AnKick::reset() { silence(); }

void AnKick::silence()
{
    active = false;
    holdLeft = 0;
    amplitudeEnvelope = clickAmplitude = clickPhase = 0.0f;
    body.clear();
}

void AnKick::trigger (float v)
{
    body.start (physical (kPitch), physical (kBend), dsp::cE (physical (kBendTime) / 1000.0f, sampleRate));
    amplitudeCoefficient = dsp::c60 (physical (kDecay) / 1000.0f, sampleRate);
    clickCoefficient = dsp::cE (0.0015, sampleRate);
    // Whole samples, rounded down: 20 ms at 48000 Hz gives 960, during which the level stays at 1.
    holdLeft = static_cast<std::int32_t> (sampleRate * physical (kHold) / 1000.0);
    morph = values[kMorph];
    clickAmplitude = values[kClick];
    velocity = v < 0.0f ? 0.0f : std::min (1.0f, v);
    clickPhase = 0.0f;
    amplitudeEnvelope = 1.0f;
    active = true;
}

void AnKick::process (float* out, int n)
{
    if (! active || n < 1)
        return;

    // In chunks: the phases and levels one sample after another, then the
    // sines of the whole chunk in one vectorised pass, then the mix.
    for (int start = 0; start < n; start += kChunk)
    {
        const int length = std::min (kChunk, n - start);
        // count falls short of length only when the note ends inside the chunk; the buffers past
        // it hold old values and must not be read.
        const int count = stepChunk (length);
        float sines[kChunk];
        dsp::polySines (chunk.phases, sines, count);
        const bool clicking = chunk.clickLevels[0] != 0.0f; // a click that has decayed to zero stays there
        // The sines overwrite the phases in place, as stepChunk fills them again for the next
        // chunk.
        if (clicking)
            dsp::polySines (chunk.clickPhases, chunk.clickPhases, count);

        for (int i = 0; i < count; ++i)
        {
            const float s = sines[i];
            // No morph adds a zero to the sine, and a click that has decayed to
            // zero adds a zero to the sum: both are skipped.
            float shape = morph != 0.0f ? s + morph * (analog::triangle (chunk.phases[i]) - s) : s;
            shape *= chunk.levels[i];
            const float click = clicking ? chunk.clickPhases[i] * chunk.clickLevels[i] : 0.0f;
            out[start + i] += (shape + click) * velocity;
        }
        // The ending sample is already mixed; the rest of out is left as it was.
        if (ended)
        {
            silence();
            return;
        }
    }
}

// Runs the recursive part of the voice, where each sample depends on the one before, so that
// process is left with work that vectorises.
int AnKick::stepChunk (int length)
{
    ended = false;
    // Local copies: the chunk's stores cannot alias them, so they stay in registers.
    auto phase = body;
    auto hold = holdLeft;
    float level = amplitudeEnvelope, click = clickAmplitude;
    auto clickTurn = clickPhase;
    const float period = static_cast<float> (1.0 / sampleRate);
    int count = length;
    for (int i = 0; i < length; ++i)
    {
        chunk.phases[i] = phase.next (period);
        // Steps before the level is stored, so with no hold the first sample is already one decay
        // below 1.
        analog::holdThenDecay (hold, level, amplitudeCoefficient);
        chunk.levels[i] = level;
        // The click's level is stored before its decay but its phase after the advance;
        // Lanes::step keeps the same order.
        chunk.clickLevels[i] = click;
        if (click != 0.0f)
        {
            analog::advance (clickTurn, clickIncrement);
            click *= clickCoefficient;
        }
        chunk.clickPhases[i] = clickTurn;

        if (hold == 0 && level < dsp::kEndThreshold)
        {
            ended = true;
            count = i + 1;
            break;
        }
    }
    body = phase;
    holdLeft = hold;
    amplitudeEnvelope = level;
    clickAmplitude = click;
    clickPhase = clickTurn;
    return count;
}

// Up to four kicks side by side: the steps of stepChunk and process, lane by lane.
struct AnKick::Lanes
{
    using Floats = dsp::lanes::Floats;
    using Ints = dsp::lanes::Ints;

    AnKick* voices[dsp::lanes::kLanes] {};
    analog::SweptPhaseLanes body;
    Floats period {};
    Floats morph {}, level {}, levelCoefficient {}, click {}, clickCoefficient {}, clickTurn {}, clickIncrement {};
    Floats velocity {};
    Ints hold {};
    Ints clicking {};
    int sample = 0; // within the block, for process's chunks

    bool load (int k, Machine& machine)
    {
        AnKick& v = static_cast<AnKick&> (machine);
        voices[k] = &v;
        body.load (k, v.body);
        period[k] = static_cast<float> (1.0 / v.sampleRate);
        morph[k] = v.morph;
        level[k] = v.amplitudeEnvelope;
        levelCoefficient[k] = v.amplitudeCoefficient;
        click[k] = v.clickAmplitude;
        clickCoefficient[k] = v.clickCoefficient;
        clickTurn[k] = v.clickPhase;
        clickIncrement[k] = v.clickIncrement;
        velocity[k] = v.velocity;
        hold[k] = v.holdLeft;
        return v.active;
    }

    Floats step()
    {
        using dsp::lanes::select;
        const Floats phase = body.next (period);

        // Taken before the count drops: with hold at 1 this step still keeps the level, and the
        // next one decays it.
        const Ints holding = hold > 0;
        hold += holding; // minus one where holding
        level = select (holding, level, level * levelCoefficient);

        // process decides once a chunk whether the click sounds, by its level at the chunk's start.
        if (sample++ % kChunk == 0)
            clicking = click != 0.0f;
        const Floats clickLevel = click;
        const Ints moving = click != 0.0f;
        Floats turn = clickTurn + clickIncrement;
        turn = select (turn >= 1.0f, turn - 1.0f, turn);
        clickTurn = select (moving, turn, clickTurn);
        click = select (moving, click * clickCoefficient, click);

        const Floats s = dsp::lanes::polySine (phase);
        const Floats triangle = select (phase < 0.25f, 4.0f * phase, select (phase < 0.75f, 2.0f - 4.0f * phase, 4.0f * phase - 4.0f));
        // Both sides are computed in every lane and the mask picks one, so a lane without morph
        // gets the plain sine, as in process.
        Floats shape = select (morph != 0.0f, s + morph * (triangle - s), s);
        shape *= level;
        const Floats clickOut = select (clicking, dsp::lanes::polySine (clickTurn) * clickLevel, dsp::lanes::splat (0.0f));
        return (shape + clickOut) * velocity;
    }

    // The test stepChunk makes after each sample.
    Ints ending() const { return (hold == 0) & (level < dsp::kEndThreshold); }

    // Writes back just what step changes; pitch, coefficients, morph and velocity are still in the
    // voice as trigger left them.
    void keep (int k)
    {
        AnKick& v = *voices[k];
        body.keep (k, v.body);
        v.holdLeft = hold[k];
        v.amplitudeEnvelope = level[k];
        v.clickAmplitude = click[k];
        v.clickPhase = clickTurn[k];
    }

    void end (int k)
    {
        keep (k);
        voices[k]->silence();
    }
};

void AnKick::renderBatch (Machine* const* machines, float* const* outs, int count, int n)
{
    dsp::lanes::renderSideBySide<Lanes> (machines, outs, count, n);
}
} // namespace tarvo
