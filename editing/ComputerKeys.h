#pragma once

#include <juce_core/juce_core.h>

namespace tarvo
{
// One identity per computer key: a letter is its upper-case code whatever the
// shift state, the case a window system delivers or the case a file stored
// (ASCII and Latin-1 letters, the same in every locale); any other code is
// itself. Every key code is compared through it.
int keyIdentity (int keyCode) noexcept;
bool sameKey (int a, int b) noexcept;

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
