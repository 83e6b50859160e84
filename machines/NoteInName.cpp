/*
 * Finds a note in a sample's file name by trying every token start left to right and turning the
 * last valid token into a number.
 */
#include "machines/NoteInName.h"

namespace tarvo::scale
{
namespace
{
// Semitones above C.
constexpr int kLetterValues[] = { 9, 11, 0, 2, 4, 5, 7 }; // A..G
constexpr const char* kSeparators = " -._";

bool isSeparator (juce::juce_wchar c) { return juce::String (kSeparators).containsChar (c); }

bool endsToken (const juce::String& s, int at) { return at >= s.length() || isSeparator (s[at]); }

// The note of a token starting at `at`, or -1.
int tokenAt (const juce::String& s, int at)
{
    const auto letter = juce::CharacterFunctions::toUpperCase (s[at]);
    if (letter < 'A' || letter > 'G')
        return -1;
    int note = kLetterValues[letter - 'A'];
    int i = at + 1;
    const auto accidental = s[i];
    if (accidental == '#' || accidental == 's')
        ++note, ++i;
    else if (accidental == 'b' && juce::CharacterFunctions::isDigit (s[i + 1]))
        --note, ++i;
    // A second digit is no separator, so "C10" is rejected.
    if (! juce::CharacterFunctions::isDigit (s[i]) || ! endsToken (s, i + 1))
        return -1;
    return note + 12 * (s[i] - '0' + 1);
}
} // namespace

int noteFromName (const juce::String& name)
{
    // Cuts the extension, which would otherwise be scanned as a token.
    const int dot = name.lastIndexOfChar ('.');
    const auto s = dot >= 0 ? name.substring (0, dot) : name;
    int found = -1;
    for (int at = 0; at < s.length(); ++at)
        if (at == 0 || isSeparator (s[at - 1]))
            if (const int note = tokenAt (s, at); note >= 0)
                found = note;
    return found;
}
} // namespace tarvo::scale
