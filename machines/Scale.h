#pragma once

// The instrument's scales and the snapping of a pitch to a scale.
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
} // namespace tarvo::scale
