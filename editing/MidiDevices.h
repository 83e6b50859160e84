#pragma once

#include <juce_core/juce_core.h>

// The process-wide list of MIDI input device names seen. Nothing in the
// plug-in adds to it; a standalone host may. Any thread: the list has its own
// lock, held only to copy or add.
namespace korvel
{
juce::StringArray midiDevicesSeen();
void addMidiDeviceSeen (const juce::String& name);
void removeMidiDeviceSeen (const juce::String& name);
} // namespace korvel
