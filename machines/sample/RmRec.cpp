/*
 * Turns a trigger into one pending description of a recording, without touching audio. trigger
 * reads the parameters and tempo as they stand and fills the single request; collectTakeRequest
 * copies it out and lowers the flag. A second trigger before collection overwrites the first, and
 * a later tempo change does not alter a request already made.
 */
#include "machines/sample/RmRec.h"

#include "machines/MachineLayouts.h"
#include "machines/ParamLaw.h"

#include <cmath>

namespace tarvo
{
namespace
{
constexpr int kRecSlot = 43;
enum Param { MainLevel, MainBalance, InputLevel, InputBalance, Source, Destination, Length, Rate };

constexpr float kOffBelow = 0.003937008f; // 1/254: "OFF"

struct Gains
{
    float left;
    float right;
};

// Level 0..1 as -24..24 dB (silent below 1/254) around 0.5, spread by the balance 0..1.
Gains gainsOf (float level, float balance)
{
    // Level 0.5 is 0 dB, so g is 0.5; with balance 0, b is -1 and the gains are 1.0 left and 0
    // right.
    const float g = level < kOffBelow ? 0.0f : 0.5f * std::pow (10.0f, (48.0f * level - 24.0f) / 20.0f);
    const float b = (200.0f * balance - 100.0f) * 0.01f;
    return { g * (1.0f - b), g * (1.0f + b) };
}

// A track choice 0..16 as -1 (main output, or the next track) or a track 0..15.
int trackOf (float v) { return roundHalfAway (16.0f * v) - 1; }
} // namespace

RmRec::RmRec() : parameters (params()) {}

ParamLayout RmRec::params() const { return catalogueLayout (kRecSlot); }

void RmRec::prepare (double, int) { pending = false; }

void RmRec::setTempo (double bpm)
{
    // A tempo of zero is refused because trigger divides by it.
    if (bpm > 0.0)
        tempo = bpm;
}

void RmRec::trigger (float)
{
    const auto main = gainsOf (parameters[MainLevel], parameters[MainBalance]);
    const auto input = gainsOf (parameters[InputLevel], parameters[InputBalance]);
    request.mainL = main.left;
    request.mainR = main.right;
    request.inL = input.left;
    request.inR = input.right;
    request.source = trackOf (parameters[Source]);
    request.destination = trackOf (parameters[Destination]);
    // Length snaps to 128ths of 32 steps, each 15 / tempo seconds long: 0.5 gives 16 steps, or 2 s
    // at 120 BPM.
    const double steps = static_cast<double> (roundHalfAway (128.0f * parameters[Length])) / 128.0 * 32.0;
    request.length = steps * 15.0 / tempo;
    // Runs backwards: a rate of 0 gives divisor 8, a rate of 1 gives 1.
    request.rateDivisor = 8 - roundHalfAway (7.0f * parameters[Rate]);
    pending = true;
}

bool RmRec::collectTakeRequest (TakeRequest& out)
{
    if (! pending)
        return false;
    out = request;
    pending = false;
    return true;
}
} // namespace tarvo
