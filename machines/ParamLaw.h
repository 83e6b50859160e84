#pragma once

#include "machines/Machine.h"

// The law from a parameter's normalised value (0..1) to its physical value,
// shared by the machines, the value texts, transposition and the editors.
namespace tarvo
{
// Step divisions of unit RetrigTime, in sequencer steps (0 = off).
extern const float kStepDivisions[17];

// FM frequency ratios of unit FmRatio, ascending.
extern const float kFmRatios[24];

// The integer nearest to x, halves away from zero.
int roundHalfAway (float x);

// Index into kFmRatios for normalised value n walking the ratios within minimum..maximum.
int fmRatioIndex (float n, float minimum, float maximum);

// The physical value of normalised value n under spec s.
float physicalValue (const ParamSpec& s, float n);

// The normalised value whose physical value under spec s is nearest to p (clamped to the
// range; the nearest table entry for units RetrigTime and FmRatio); NaN gives 0.
float normalisedValue (const ParamSpec& s, double p);

// True when a spec with infAtMax stands at its infinite top.
bool isInfinite (const ParamSpec& s, float n);

// The normalised value that finite physical p names on a spec with infAtMax: the infinite top
// (1) only when p is nearer the top of the range than the last finite value, else the nearest
// finite value, so a number the last finite value shows lands on it.
float finiteOrInfinite (const ParamSpec& s, double p);

// False when physical p names no value of spec s: units RetrigTime and FmRatio take only the
// entries of their tables within the range, to two decimals (1/3 as 0.33). True otherwise.
bool namesAValue (const ParamSpec& s, double p);

// True when a Decibels spec stands at silence (below 1/254).
bool isOff (const ParamSpec& s, float n);

// The name of a unit code ("Hertz"), "?" outside 0..12.
const char* unitName (int unit);

// The normalised value of n moved by the given semitones; unchanged when the parameter
// cannot be transposed.
float transposed (const ParamSpec& s, float n, float semitones);

// True when semitone shifts move the parameter: unit Semitones, or logarithmic with a minimum above 0.
bool transposable (const ParamSpec& s);

// The first parameter in use whose id is "pitch", or -1 when the layout has none.
int pitchParamIndex (const ParamLayout& layout);
} // namespace tarvo
