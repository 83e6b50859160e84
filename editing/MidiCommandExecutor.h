#pragma once

#include "engine/MidiInput.h"

namespace tarvo
{
// Executes learned MIDI commands and knob controllers as if the panel had been
// used: implemented by the panel editor and registered for its lifetime.
// Called on the message thread.
struct MidiCommandExecutor
{
    virtual ~MidiCommandExecutor() = default;
    virtual void midiCommand (int command, MidiGesture gesture, int value) = 0;
    virtual void midiKnob (int knob, float value) = 0;
};
} // namespace tarvo
