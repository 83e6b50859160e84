/*
 * Sends a noise strike through a band-pass filter and a comb into the waveguide and adds the
 * loop's signal to the caller's buffer. prepare sizes both delay lines for the lowest pitch,
 * trigger sets up and clears them for one note, and process runs until a whole period has stayed
 * quiet, then calls reset. The two derived classes differ here only in catalogue slot and output
 * gain.
 */
#include "machines/waveguide/WgMachines.h"

#include "machines/dsp/Envelope.h"
#include "machines/dsp/Noise.h"

#include <algorithm>
#include <cmath>

namespace tarvo
{

namespace
{
// Catalogue rows.
constexpr int kWgStickSlot = 31;
constexpr int kWgTubeSlot = 32;
enum Param { Pitch, Decay, Damp, Pos, Hard, Stiff, Tone };

constexpr float kExcitationGain = 1.6f;
} // namespace

WgBase::WgBase (int catalogueSlot, float gainConstant)
    : CatalogueMachine (catalogueSlot), outputGain (gainConstant)
{
}

void WgBase::prepare (double rate, int)
{
    sampleRate = rate;
    guide.sampleRate = rate;
    strike.prepare (rate);
    tone.sampleRate = rate;

    // Room for one period of the lowest pitch the class allows.
    const double lowest = std::max ((double) layout().specs[Pitch].minimum, 1.0);
    const int period = (int) std::ceil (rate / lowest);
    // The 4 extra samples keep a full period below loopDelay's ceiling of the length minus 3: a 40
    // Hz minimum at 48000 Hz needs 1200 and gets 1204, so up to 1201 fits.
    guide.allocate (std::max (period, 4) + 4);
    positionBuffer.assign ((size_t) period + 4, 0.0f);

    triggerCounter = 0;
    reset();
}

void WgBase::reset()
{
    active = false;
    startWindow();
    guide.clear();
    std::fill (positionBuffer.begin(), positionBuffer.end(), 0.0f);
    positionIndex = 0;
    strike.clear();
    tone.clear();
}

void WgBase::trigger (float vel)
{
    // Without prepare there are no delay lines to excite.
    if (positionBuffer.empty())
        return;

    const float f = physical (Pitch);
    const float t60 = physical (Decay) * 0.001f;
    guide.feedback = wg::loopFeedback (t60, f);
    // A damp value of 0 gives 1, which leaves the loop unfiltered; 1 gives 0.08, the strongest
    // smoothing.
    guide.lossCoefficient = std::clamp (1.0f - 0.92f * values[Damp], 0.02f, 1.0f);
    guide.stiffness = values[Stiff];
    guide.allpassCoefficient = -0.7f * values[Stiff];
    // Must follow the filter settings above, whose delay it measures; the clear after it leaves
    // the tuning in place.
    guide.tune (f);
    guide.clear();

    strike.start ((0.2f + 3.0f * (1.0f - values[Hard])) * 0.001f, dsp::noteSeed (dsp::reseed::kWg, triggerCounter));
    tone.set (physical (Tone), 0.7f);
    tone.clear();
    positionDelay = wg::combDelay (values[Pos], sampleRate, f, (int) positionBuffer.size());
    std::fill (positionBuffer.begin(), positionBuffer.end(), 0.0f);
    positionIndex = 0;

    gain = dsp::rateLoudness (sampleRate) * clampUnit (vel);
    window = std::max (1, (int) std::ceil (sampleRate / std::max (f, 1.0f)));
    startWindow();
    active = true;
}

float WgBase::comb (float x)
{
    const int length = (int) positionBuffer.size();
    // Read before the write below, so the input from positionDelay samples ago is subtracted. At
    // half a period, 120 samples for 200 Hz at 48000 Hz, the even harmonics cancel.
    const float y = x - positionBuffer[(size_t) ((positionIndex + length - positionDelay) % length)];
    positionBuffer[(size_t) positionIndex] = x;
    positionIndex = (positionIndex + 1) % length;
    return y;
}

void WgBase::process (float* out, int n)
{
    if (! active || n < 1)
        return;

    for (int i = 0; i < n; ++i)
    {
        // Heard without the loop's delay, so the note sounds at its trigger.
        guide.process (kExcitationGain * comb (tone.tick (strike.tick()).bp));
        const float o = guide.ahead;
        out[i] += gain * outputGain * o;

        // Tested on the level before the gains, so a soft note lasts as long as a loud one.
        if (periodEnds (std::abs (o)))
        {
            reset();
            return;
        }
    }
}

void WgBase::startWindow()
{
    windowPeak = 0.0f;
    windowLeft = window;
}

bool WgBase::periodEnds (float level)
{
    // Judging the peak of a period instead of one sample keeps a zero crossing from ending the
    // note.
    windowPeak = std::max (windowPeak, level);
    if (--windowLeft > 0)
        return false;
    // A whole period below the threshold, with the strike spent, ends the note.
    const bool silent = windowPeak < dsp::kEndThreshold && strike.level < dsp::kEndThreshold;
    startWindow();
    return silent;
}

WgStick::WgStick() : WgBase (kWgStickSlot, 3.404f) {}

WgTube::WgTube() : WgBase (kWgTubeSlot, 3.574f) {}

} // namespace tarvo
