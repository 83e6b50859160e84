#pragma once

#include <juce_core/juce_core.h>

namespace tarvo
{
// A key's name as the user reads it, in learn messages, menus, the plate and
// the LCD: beyond ASCII, the character the key types, as its identity (é reads
// É, й reads Й, ς stays ς), for the alphabets the panel's fonts draw (Latin,
// Greek, Cyrillic); otherwise the framework's description in upper case (A,
// F5, SPACE, or a code such as #5D0). Any thread.
juce::String keyName (int keyCode);

// What key learning says of a key pressed with Shift, which it refuses: Shift
// is FUNCTION, so the key would only ever come with FUNCTION held.
inline constexpr const char* kShiftNotLearned = "SHIFT IS FUNCTION -- NO KEY LEARNED";
} // namespace tarvo
