#pragma once

#include "editing/MidiLearn.h"
#include "engine/InstanceLinks.h"
#include "engine/Kit.h"
#include "engine/LiveRequests.h"
#include "engine/MidiInput.h"
#include "engine/PatternBank.h"
#include "project/PresetLibrary.h"

#include <juce_data_structures/juce_data_structures.h>

namespace tarvo
{
// The "mapping" element of the state document: the per-project MIDI and
// keyboard set-up and the switches. The caller holds the state lock.
class MappingDocument
{
public:
    struct Parts
    {
        Kit& kit;
        LiveRequests& live;
        PatternBank& bank;
        InstanceLinks& links;
        MidiInput& midi;
        MidiLearn& midiLearn;
        PresetLibrary& presets;
    };

    // The keyboard shortcuts a mapping may hold: one per key, and no keyboard
    // has this many keys. A stored mapping's bindings past it are dropped.
    static constexpr int kMaxShortcuts = 256;

    explicit MappingDocument (Parts parts);

    // Brings the element up to date from the parts.
    void write (juce::ValueTree& mapping);
    // Whether a read takes the current preset and its favourite mark from the element
    // (a host's state, a loaded preset) or keeps them (an undo step: which file SAVE
    // writes is a fact about the disk, not an edit).
    enum class PresetFile { read, kept };

    // Reads a stored element back (the global files then still apply); an
    // invalid tree leaves the parts as they are.
    void read (const juce::ValueTree& mapping, PresetFile preset = PresetFile::read);

private:
    void writePads (juce::ValueTree& mapping);
    void writeLinks (juce::ValueTree& mapping);
    void writeSwitches (juce::ValueTree& mapping);
    void readSwitches (const juce::ValueTree& mapping, PresetFile preset);
    void readPads (const juce::ValueTree& mapping);
    void readLinks (const juce::ValueTree& mapping);
    void applyGlobalFiles (bool mappingRead);

    Parts parts;
};
} // namespace tarvo
