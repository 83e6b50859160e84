#pragma once

#include "editing/MidiLearn.h"

#include <juce_data_structures/juce_data_structures.h>

namespace tarvo
{
// The MIDI and keyboard part of the state's "mapping" element: pad notes and
// keys, knob controllers, pad base, reload note and key, and the "midimap"
// child with the learned links and shortcuts. Called by the state document
// under the state lock, on whichever thread the host uses.
void writeMidiMapping (juce::ValueTree& mapping, const MidiLearn& learn);
// Reads what the mapping holds (an invalid tree reads nothing), then lets the
// global files win: "Shortcuts.xml" and "MidiLearn.xml" are read when they
// exist, else written by their rules.
void readMidiMapping (const juce::ValueTree& mapping, MidiLearn& learn);
} // namespace tarvo
