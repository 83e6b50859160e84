#pragma once

#include <juce_core/juce_core.h>

// The instrument's scales, the snapping of a pitch to a scale and note names.
namespace tarvo::scale
{
constexpr int kScaleCount = 11;  // 0 "Off", then 1..10
constexpr int kDegreeRow = 13;   // degrees of a scale, ended by -1

// The scale's name ("Major"); the empty text outside 0..10.
const char* name (int scale);

// The scale's degrees in semitones above the key, ended by -1 (none for "Off" or outside 0..10).
const int* degrees (int scale);

// x (semitones above the note root) rounded and moved to the nearest degree of the scale
// in the given key, downward first on a tie; unchanged for a scale outside 1..10.
float snap (float x, int scale, int key, int root);

// "C" .. "B" for pitch classes 0..11 (any integer is taken modulo 12).
const char* pitchClassName (int pitchClass);

// The pitch class a key's name gives: a letter A..G in either case, then optionally a sharp
// ("#", "♯") or a flat ("b", "♭"): "Bb" is 10, "Cb" 11, "E#" 5; -1 for other text. Trimmed.
int pitchClassOf (const juce::String& text);

// The note's name with its octave, MIDI note 60 = "C4", 0 = "C-1".
juce::String noteName (int note);

// The MIDI note named in a file name ("Kick C3.wav" = 48), or -1 when it names none.
int noteFromName (const juce::String& fileName);
} // namespace tarvo::scale
