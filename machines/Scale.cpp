/*
 * Moves pitches onto a scale and converts between notes and their names. A scale is a row of
 * semitone degrees ended by -1; degrees sends an unknown index to the empty "Off" row, so the walk
 * in isDegree ends for any index. Pitches are reduced to a class of 0..11 before they are
 * compared, and both name readers share one table of letter values.
 */
#include "machines/Scale.h"

#include <cmath>

namespace tarvo::scale
{
namespace
{
// The 13 places hold the twelve degrees of "Chromatic" and the closing -1, without which isDegree
// would run past the row.
struct Scale
{
    const char* name;
    int degrees[kDegreeRow];
};

constexpr Scale kScales[kScaleCount] = {
    { "Off", { -1 } },
    { "Chromatic", { 0, 1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, -1 } },
    { "Major", { 0, 2, 4, 5, 7, 9, 11, -1 } },
    { "Minor", { 0, 2, 3, 5, 7, 8, 10, -1 } },
    { "Dorian", { 0, 2, 3, 5, 7, 9, 10, -1 } },
    { "Phrygian", { 0, 1, 3, 5, 7, 8, 10, -1 } },
    { "Mixolydian", { 0, 2, 4, 5, 7, 9, 10, -1 } },
    { "Harmonic minor", { 0, 2, 3, 5, 7, 8, 11, -1 } },
    { "Minor pentatonic", { 0, 3, 5, 7, 10, -1 } },
    { "Major pentatonic", { 0, 2, 4, 7, 9, -1 } },
    { "Blues", { 0, 3, 5, 6, 7, 10, -1 } },
};

// Tried in this order when a note is off the scale: downward wins a tie.
constexpr int kOffsets[] = { -1, 1, -2, 2, -3, 3, -4, 4, -5, 5, -6, 6 };

bool inRange (int scale) { return scale >= 0 && scale < kScaleCount; }

// The remainder of a negative number is negative in C++, hence the second step: -1 gives -1 + 12 =
// 11.
int pitchClass (int n) { return ((n % 12) + 12) % 12; }

constexpr const char* kPitchClassNames[12] = { "C", "C#", "D", "D#", "E", "F", "F#", "G", "G#", "A", "A#", "B" };

// Semitones above C of the letters A..G.
constexpr int kLetterValues[7] = { 9, 11, 0, 2, 4, 5, 7 };

constexpr int kNoAccidental = 2;

// +1 for a sharp, -1 for a flat, kNoAccidental for any other character.
int accidentalOf (juce::juce_wchar c)
{
    if (c == '#' || c == 0x266f)
        return 1;
    if (c == 'b' || c == 0x266d)
        return -1;
    return kNoAccidental;
}

bool isSeparator (juce::juce_wchar c) { return c == ' ' || c == '-' || c == '.' || c == '_'; }

bool isDigit (juce::juce_wchar c) { return c >= '0' && c <= '9'; }

// The note of a token starting at `at`, or -1: a letter, an optional accidental
// ("#" or "s" up, "b" down only before a digit), one digit, then the end or a separator.
int noteAt (const juce::String& name, int at)
{
    const int n = name.length();
    const auto letter = juce::CharacterFunctions::toUpperCase (name[at]);
    if (letter < 'A' || letter > 'G')
        return -1;
    int i = at + 1;
    int accidental = 0;
    if (i < n && (name[i] == '#' || name[i] == 's'))
        accidental = 1, ++i;
    else if (i + 1 < n && name[i] == 'b' && isDigit (name[i + 1]))
        accidental = -1, ++i;
    // The digit must close the token, so "E808" names no note.
    if (i >= n || ! isDigit (name[i]) || (i + 1 < n && ! isSeparator (name[i + 1])))
        return -1;
    // "C3" gives 0 + 0 + 12 * (3 + 1) = 48.
    return kLetterValues[letter - 'A'] + accidental + 12 * ((int) (name[i] - '0') + 1);
}

bool isDegree (int scale, int pitch)
{
    for (const int* d = degrees (scale); *d >= 0; ++d)
        if (*d == pitch)
            return true;
    return false;
}
} // namespace

const char* name (int scale) { return inRange (scale) ? kScales[scale].name : ""; }

const int* degrees (int scale) { return kScales[inRange (scale) ? scale : 0].degrees; }

float snap (float x, int scale, int key, int root)
{
    // "Off" leaves here too, so x keeps its fraction; the other scales return whole semitones.
    if (scale < 1 || scale >= kScaleCount)
        return x;

    const int r = static_cast<int> (std::round (x));
    const int degree = pitchClass (root + r - key);
    if (isDegree (scale, degree))
        return static_cast<float> (r);

    // In C major with root 60, x = 1 has degree 1, which is off the scale; offset -1 reaches
    // degree 0, so the result is 0.
    for (int offset : kOffsets)
        if (isDegree (scale, pitchClass (degree + offset)))
            return static_cast<float> (r + offset);
    return static_cast<float> (r);
}

const char* pitchClassName (int n) { return kPitchClassNames[pitchClass (n)]; }

int pitchClassOf (const juce::String& text)
{
    const auto t = text.trim();
    if (t.isEmpty() || t.length() > 2)
        return -1;
    const auto letter = juce::CharacterFunctions::toUpperCase (t[0]);
    const int accidental = t.length() == 2 ? accidentalOf (t[1]) : 0;
    if (letter < 'A' || letter > 'G' || accidental == kNoAccidental)
        return -1;
    // An accidental can leave 0..11: "Cb" is -1 and wraps to 11, "B#" is 12 and wraps to 0.
    return pitchClass (kLetterValues[letter - 'A'] + accidental);
}

juce::String noteName (int note)
{
    return juce::String (pitchClassName (note)) + juce::String (note / 12 - 1);
}

int noteFromName (const juce::String& fileName)
{
    const auto name = fileName.containsChar ('.') ? fileName.upToLastOccurrenceOf (".", false, false) : fileName;
    int found = -1;
    // A note may start only at the beginning or after a separator, so letters inside a word don't
    // count. The last one found wins: "A1 C3" gives 48.
    for (int at = 0; at < name.length(); ++at)
        if (at == 0 || isSeparator (name[at - 1]))
            if (const int note = noteAt (name, at); note >= 0)
                found = note;
    return found;
}
} // namespace tarvo::scale
