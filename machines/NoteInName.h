#pragma once

#include <juce_core/juce_core.h>

namespace tarvo::scale
{
// The MIDI note named in a file name ("Kick C3.wav" gives 48), or -1 when it names none.
// A token is a letter A..G, an optional "#", "s" or "b", one octave digit, then the end or
// a separator; tokens start the name or follow a separator; the last one wins.
int noteFromName (const juce::String& name);
} // namespace tarvo::scale
