#pragma once

#include <juce_core/juce_core.h>

#include <functional>

namespace tarvo
{
// A key's name as the user reads it, in learn messages, menus, the plate and
// the LCD: beyond ASCII, the character the key types, as its identity (é reads
// É, й reads Й, ς stays ς), for the alphabets the panel's fonts draw (Latin,
// Greek, Cyrillic) where the screen font draws that character; otherwise the
// framework's description in upper case (A, F5, SPACE, or a code such as #5D0,
// the code the key types without Shift: #497 for Tatar җ, whether the key comes as
// җ or as its identity Җ). One name for a key everywhere. Any thread.
juce::String keyName (int keyCode);

// Whether the screen font draws a character.
using DrawsCharacter = std::function<bool (juce::juce_wchar)>;

// Tells key naming which characters the screen font draws: `draws` is asked here,
// on the calling thread, for every character a key may be named by. Empty, it
// forgets the font: every character of those alphabets names its key. Set by the
// user interface when it loads the font; message thread.
void setScreenFont (const DrawsCharacter& draws);

// What key learning says of a key pressed with Shift, which it refuses: Shift
// is FUNCTION, so the key would only ever come with FUNCTION held.
inline constexpr const char* kShiftNotLearned = "SHIFT IS FUNCTION -- NO KEY LEARNED";
} // namespace tarvo
