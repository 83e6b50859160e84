#pragma once

#include "engine/MidiInput.h"

#include <juce_core/juce_core.h>

namespace tarvo
{
// Executes learned MIDI commands and knob controllers as if the panel had been
// used: implemented by the panel editor and registered for its lifetime.
// Called on the message thread.
struct MidiCommandExecutor
{
    virtual ~MidiCommandExecutor() = default;
    // A learned command: press on a note-on (value = velocity), release on a
    // note-off (value 0), continuous for a controller (value 0..127).
    virtual void midiCommand (const juce::String& command, MidiGesture gesture, int value) = 0;
    // Panel knob 0..7 moved by its controller to value 0..1.
    virtual void midiKnob (int knob, float value) = 0;
};
} // namespace tarvo
