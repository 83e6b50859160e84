#pragma once

#include <juce_core/juce_core.h>

#include <functional>

namespace tarvo
{
// One identity per computer key: a letter of any cased alphabet (Latin,
// Greek, Cyrillic, Armenian) is its capital whatever the shift state, the
// case a window system delivers or the case a file stored; any other code is
// itself. The fold is the letter pairs of LetterCase, the same in every C
// locale. Every key code is compared through it.
int keyIdentity (int keyCode) noexcept;
// A letter's small form; any other code is itself.
int smallLetter (int keyCode) noexcept;
bool sameKey (int a, int b) noexcept;

// Whether a key is down, whichever case its code is stored in: asked by what it
// types without Shift (a letter's small form), under the symbols the window
// system lists it by (see symbolDown). Never by its capital, which every key
// typing it with Shift lists (Σ on σ and on ς).
bool keyDownInAnyCase (int keyCode, const std::function<bool (int)>& isDown);

// The computer-keyboard piano of key mode: an AZERTY row of white keys with
// the black keys above it, from middle C, and the two octave keys.
struct PianoKey
{
    int code;
    int semitone;
};
inline constexpr PianoKey kPianoKeys[] = { { 'Q', 0 },  { 'S', 2 },  { 'D', 4 },  { 'F', 5 },  { 'G', 7 },  { 'H', 9 },
                                           { 'J', 11 }, { 'K', 12 }, { 'L', 14 }, { 'M', 16 }, { 'Z', 1 },  { 'E', 3 },
                                           { 'T', 6 },  { 'Y', 8 },  { 'U', 10 }, { 'O', 13 }, { 'P', 15 } };
inline constexpr int kOctaveDownKey = 'W', kOctaveUpKey = 'X';
} // namespace tarvo
