#pragma once

#include "machines/Machine.h"
#include <juce_core/juce_core.h>

// Value texts of the host parameters: each takes the value in the parameter's
// own units and a maximum length (ignored), as the framework's parameters expect.
namespace tarvo::texts
{
// Nearest integer, halves to the even neighbour (2.5 -> 2, 3.5 -> 4); NaN gives 0.
int roundHalfEven (double x);
// x with exactly `places` decimals, correctly rounded; a negative value rounding to zero keeps its sign.
juce::String decimals (double x, int places);
// roundHalfEven(x) in decimal.
juce::String whole (double x);
// Equal within the smallest normal float, or within float epsilon relative to the larger magnitude;
// infinite or NaN values only when exactly equal.
bool nearlyEqual (float a, float b);

juce::String decibels (float x, int maxLength);
juce::String percentText (float x, int maxLength);
juce::String hertz (float x, int maxLength);
juce::String plain (float x, int maxLength);
juce::String levelText (float x, int maxLength);
juce::String panText (float x, int maxLength);
juce::String msText (float x, int maxLength);
juce::String rtrgText (float x, int maxLength);
juce::String rtimText (float x, int maxLength);
juce::String value127Text (float x, int maxLength);
juce::String bpmText (float x, int maxLength);
juce::String delayTimeText (float x, int maxLength);
juce::String onOffText (float x, int maxLength);
juce::String secondsText (float x, int maxLength);
juce::String qText (float x, int maxLength);
juce::String ratioText (float x, int maxLength);

// Below 100: one decimal; from 100: whole.
juce::String oneDecimalOrInt (float x);
// A length in steps: "0", eighths of a step below 1 ("3/8 step"), else up to 3 decimals ("1.25 steps").
juce::String stepsText (float x);

// The text of normalised value v of a machine parameter described by spec, through the parameter law.
juce::String physicalText (const ParamSpec& spec, float v);

// Names of the step divisions 0..16 ("OFF", "1/8 step" .. "16 steps"); "" outside.
const char* divisionText (int index);
// Names of the tracks 1..16 ("BD" .. "P4"); "" outside.
const char* trackName (int track);
} // namespace tarvo::texts
