#pragma once

#include "editing/MidiLearn.h"
#include "engine/InstanceLinks.h"
#include "engine/Kit.h"
#include "engine/LiveRequests.h"
#include "engine/MachineChoice.h"
#include "engine/MachineWorker.h"
#include "engine/PatternBank.h"

#include <juce_audio_processors/juce_audio_processors.h>

#include <mutex>

namespace tarvo
{
// The state document in its minimal form: the parameters ("PARAM", written by
// the parameter tree) and the "mapping" element with the pad notes and the
// engine switches. Patterns, song and samples are not stored yet.
//
// Threads: save and load run on whichever thread the host calls them, under
// the state lock; the switches and the mapping writes on the message thread.
class StateDocument
{
public:
    struct Parts
    {
        Kit& kit;
        LiveRequests& live;
        PatternBank& bank;
        InstanceLinks& links;
        MidiLearn& midiLearn;
        MachineChoice& machines;
        MachineWorker& worker;
    };

    StateDocument (juce::AudioProcessorValueTreeState& parameters, Parts parts);

    // The whole state, packed for the host.
    void save (juce::MemoryBlock& destination);
    // Restores a packed state; an unreadable one changes nothing.
    void load (const void* data, int size);

    void writeMapping();
    void readMapping();
    void readPatterns();

    // The engine switches stored in the mapping.
    void setExtended (bool on);
    void setLfoActive (bool on);
    void setFxActive (bool on);

    std::recursive_mutex& lock() noexcept { return stateLock; }

private:
    juce::AudioProcessorValueTreeState& parameters;
    Parts parts;
    std::recursive_mutex stateLock;
};
} // namespace tarvo
