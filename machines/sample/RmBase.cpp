/*
 * Plays a sample at a pitch-dependent rate, or a short decaying sine when there are no frames.
 * trigger() fixes the settings for the note: it picks the sample, then derives pitch, retrigs and
 * start and end points beside the hold and decay. process() chooses the renderer for the block,
 * and the renderer clears active when the note is over. Parameter, tempo and scale changes
 * therefore wait for the next trigger().
 */
#include "machines/sample/RmBase.h"

#include "machines/Scale.h"
#include "machines/MachineLayouts.h"
#include "machines/ParamLaw.h"
#include "machines/dsp/Envelope.h"
#include "machines/dsp/Oscillators.h"

#include <algorithm>
#include <cmath>

namespace tarvo
{
namespace
{
// Catalogue rows of the three variants.
constexpr int kPlaySlot = 41;
constexpr int kLoopSlot = 42;
constexpr int kBankSlot = 44;

enum Param { Pitch, Decay, Hold, Fourth, Start, End, Retrig, RetrigTime };

constexpr float kDecayConstant = -6.9f;
constexpr double kSineSeconds = 0.08;
constexpr float kSineFrequency = 440.0f;
constexpr float kSineGain = 0.5f;
constexpr float kSampleGain = 0.9f;
constexpr float kEndLevel = 1.0e-4f;
constexpr int kEndlessRetrigs = 17;
constexpr int kDefaultRoot = 48;

// A normalised value on a grid of 128 positions.
float on128 (float v) { return static_cast<float> (roundHalfAway (128.0f * v)) / 128.0f; }

// Truncates samples + 0.5 to a whole count.
int wholeSamples (double samples) { return static_cast<int> (samples + 0.5); }
} // namespace

// The bank variant takes only its fourth spec from another catalogue row; the rest follow the loop
// flag.
ParamLayout RmBase::layoutFor (bool loop, bool bank)
{
    ParamLayout layout = catalogueLayout (loop ? kLoopSlot : kPlaySlot);
    if (bank)
        layout.specs[Fourth] = catalogueLayout (kBankSlot).specs[Fourth];
    return layout;
}

RmBase::RmBase (bool loop, bool bankVariant)
    : loopFlag (loop), bankFlag (bankVariant), parameters (layoutFor (loop, bankVariant))
{
}

// playing is a bare pointer to a sample held by track or bank, so it is set again here rather than
// left on the old one. The bank variant switches to its slot at the next trigger().
void RmBase::setSamples (SampleRef trackSample, const Bank& bankSamples)
{
    track = std::move (trackSample);
    bank = bankSamples;
    playing = track.get();
}

void RmBase::prepare (double rate, int)
{
    sampleRate = rate;
    reset();
}

void RmBase::reset()
{
    active = false;
    envelope = 0.0f;
    position = 0.0;
    holdCounter = 0;
    retrigsRemaining = 0;
    retrigCounter = 0;
    sinePhase = 0.0f;
    sineRemaining = 0;
}

void RmBase::setTempo (double bpm)
{
    if (bpm > 0.0)
        tempo = bpm;
}

void RmBase::setScale (int scaleIndex, int keyIndex)
{
    scale = scaleIndex;
    key = keyIndex;
}

float RmBase::semitones() const { return physicalValue (params().specs[Pitch], parameters[Pitch]); }

// A length in sequencer steps as a whole number of samples at the stored tempo.
int RmBase::samplesOf (double steps) const { return wholeSamples (steps * 15.0 * sampleRate / tempo); }

// The fourth parameter: the bank slot to play, or the bit depth of the track's sample.
void RmBase::chooseSample()
{
    if (bankFlag)
    {
        // 0..1 maps to slots 1..48: 0.5 gives 23.5, rounded away from zero to 24, so slot 25.
        const int slot = std::clamp (1 + roundHalfAway (47.0f * parameters[Fourth]), 1, kBankSlots);
        playing = bank[static_cast<size_t> (slot - 1)].get();
        bits = 16;
        quantisation = 0.0f;
        return;
    }
    playing = track.get();
    bits = static_cast<int> (std::lround (16.0f - 14.0f * parameters[Fourth]));
    // Steps per unit of amplitude: 9 bits give 256. 0 switches the rounding off in
    // processSample().
    quantisation = bits < 16 ? std::ldexp (1.0f, bits - 1) : 0.0f;
}

void RmBase::startDecay()
{
    const auto& spec = params().specs[Decay];
    decayInfinite = isInfinite (spec, parameters[Decay]);
    decayFactor = decayInfinite
                      ? 1.0f
                      : dsp::decayCoefficient (kDecayConstant, physicalValue (spec, parameters[Decay]) * 0.001, sampleRate);
}

void RmBase::startRetrigs()
{
    const int count = roundHalfAway (static_cast<float> (kEndlessRetrigs) * parameters[Retrig]);
    // A count of 17 means endless; retrigsRemaining then stays at 1 as a flag that processSample()
    // does not count down.
    endlessRetrigs = count >= kEndlessRetrigs;
    retrigsRemaining = endlessRetrigs ? 1 : count;
    retrigInterval = samplesOf (kStepDivisions[roundHalfAway (16.0f * parameters[RetrigTime])]);
    // Without an interval no restart can come, and a count left above 0 would block the
    // level-based end in processSample().
    if (retrigInterval <= 0)
        retrigsRemaining = 0;
    retrigCounter = 0;
}

void RmBase::startPoints()
{
    // Cubing gives finer control near the beginning: 0.5 lands at 0.125 of the sample. Loops use
    // the 128-step grid instead.
    const auto point = [this] (float v) { return static_cast<double> (loopFlag ? on128 (v) : v * v * v); };
    start = point (parameters[Start]);
    end = point (parameters[End]);
}

void RmBase::trigger (float v)
{
    velocity = clampUnit (v);
    const double maxHold = loopFlag ? 32.0 : 16.0;
    // At 120 bpm and 48 kHz a step is 6000 samples, so a hold of 0.5 in the loop variant is 16
    // steps, or 96000 samples.
    holdLength = samplesOf (static_cast<double> (on128 (parameters[Hold])) * maxHold);
    startDecay();
    // Has to precede the scale snap and the start position, which read the chosen sample's root
    // note and frame count.
    chooseSample();

    float s = semitones();
    if (scale > 0)
    {
        const int root = playing != nullptr && playing->rootNote >= 0 ? playing->rootNote : kDefaultRoot;
        s = scale::snap (s, scale, key, root);
    }
    ratio = std::exp2 (s / 12.0f);

    startRetrigs();
    startPoints();
    envelope = 1.0f;
    holdCounter = holdLength;

    if (hasFrames())
    {
        position = start * static_cast<double> (playing->frames.size() - 1);
    }
    else
    {
        sinePhase = 0.0f;
        sineRemaining = static_cast<int> (kSineSeconds * sampleRate);
        sineDecay = dsp::decayCoefficient (kDecayConstant, kSineSeconds, sampleRate);
    }
    active = true;
}

void RmBase::process (float* out, int n)
{
    if (! active || n < 1)
        return;
    if (hasFrames())
        processSample (out, n);
    else
        processSine (out, n);
}

// A retrig: the note starts again from the start point.
void RmBase::restart()
{
    // Needs a sample with frames, which holds because only processSample() calls this.
    envelope = 1.0f;
    holdCounter = holdLength;
    position = start * static_cast<double> (playing->frames.size() - 1);
}

float RmBase::frameValue() const
{
    const auto& frames = playing->frames;
    const auto i = static_cast<size_t> (position);
    // The last frame has no neighbour to interpolate towards.
    if (i + 1 >= frames.size())
        return frames.back();
    const auto t = static_cast<float> (position - static_cast<double> (i));
    return frames[i] + (frames[i + 1] - frames[i]) * t;
}

void RmBase::processSample (float* out, int n)
{
    const double last = static_cast<double> (playing->frames.size() - 1);
    const double lo = std::min (start, end) * last;
    const double hi = std::max (start, end) * last;
    // A start above the end plays backwards, from hi down to lo.
    const bool reversed = start > end;
    const double step = playing->sampleRate / sampleRate * static_cast<double> (ratio) * (reversed ? -1.0 : 1.0);
    const double loopTarget = reversed ? hi : lo;
    // A span of one frame or less is not looped; it ends like a one-shot.
    const bool loops = loopFlag && hi > lo + 1.0;

    for (int i = 0; i < n; ++i)
    {
        if (holdCounter > 0)
            --holdCounter;
        else
            envelope *= decayFactor;

        // Comes before the range check, so a restart brings a finished sample back into range at
        // once.
        if (retrigsRemaining > 0 && retrigInterval > 0 && ++retrigCounter >= retrigInterval)
        {
            retrigCounter = 0;
            if (! endlessRetrigs)
                --retrigsRemaining;
            restart();
        }

        // A one-shot past its end waits here while retrigs remain; the hold, envelope and retrig
        // counter above still run.
        if (position < lo || position > hi)
        {
            if (loops)
                position = loopTarget;
            else if (retrigsRemaining > 0 && retrigInterval > 0)
                continue; // silent until the next retrig
            else
            {
                active = false;
                return;
            }
        }

        float value = frameValue();
        if (quantisation > 0.0f)
            value = std::round (value * quantisation) / quantisation;
        out[i] += kSampleGain * velocity * value * envelope;
        position += step;

        // A quiet note must also be out of its hold and its retrigs, since a restart would bring
        // it back to full level.
        if (envelope < kEndLevel && holdCounter == 0 && retrigsRemaining <= 0)
        {
            active = false;
            return;
        }
    }
}

void RmBase::processSine (float* out, int n)
{
    const float increment = ratio * kSineFrequency / static_cast<float> (sampleRate);
    for (int i = 0; i < n; ++i)
    {
        if (sineRemaining <= 0)
        {
            active = false;
            return;
        }
        out[i] += dsp::polySine (sinePhase) * kSineGain * velocity * envelope;
        sinePhase += increment;
        // floor wraps any increment, even one above a whole cycle per sample.
        sinePhase -= std::floor (sinePhase);
        envelope *= sineDecay;
        --sineRemaining;
    }
    // Ends the voice in the block that plays the last sample, not one block later.
    if (sineRemaining <= 0)
        active = false;
}

bool RmBase::isEndless() const
{
    if (! active)
        return false;
    if (endlessRetrigs && retrigInterval > 0)
        return true;
    // A one-shot stops at its end point even without decay.
    return decayInfinite && loopFlag;
}

float RmBase::playPosition() const
{
    // Two frames are needed, as the fraction divides by the frame count minus 1.
    if (! active || playing == nullptr || playing->frames.size() < 2)
        return -1.0f;
    return static_cast<float> (position / static_cast<double> (playing->frames.size() - 1));
}
} // namespace tarvo
