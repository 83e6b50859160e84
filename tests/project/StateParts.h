/*
 * Builds a small working instrument around a parameter tree, so that tests can save and load
 * without a processor. The members are built in the order they are declared, and later ones hold
 * references to earlier ones, so that order must be kept. The saved and load helpers pass a packed
 * block through the state document, and get reads back a parameter's value.
 */
#pragma once

// The parts the state document and the undo history stand on, around a bare
// parameter tree instead of the whole processor, wired as the processor wires them.
#include "machines/ParamTreeHost.h"
#include "project/StateDocument.h"
#include "project/TrackSamples.h"
#include "project/UndoHistory.h"

namespace tarvo::test
{
struct StateParts
{
    ParamTreeHost host;
    Kit kit;
    seq::Sequencer sequencer;
    LiveRequests live;
    MachineChoice machines { host.tree, host.requested, kit, sequencer };
    MachineWorker worker { [this] { machines.servicePass(); } };
    TrackSamples samples { machines, host.tree };
    PatternBank bank { sequencer };
    InstanceLinks links { sequencer, host.tree, juce::AudioProcessor::wrapperType_Undefined };
    MidiInput midi { kit };
    SongPlayback song { { sequencer, bank, links, host.tree } };
    PresetLibrary presets;
    juce::File folder = juce::File::getSpecialLocation (juce::File::userHomeDirectory).getChildFile ("presets");
    MidiLearn midiLearn { midi, kit, [this] { return folder; } };
    StateDocument state { host.tree, { kit, live, bank, song, links, midi, midiLearn, machines, worker, presets, sequencer } };
    UndoHistory undo { { host, bank, song, links, kit, midiLearn, midi, samples, state, presets, live, worker } };

    StateParts()
    {
        folder.createDirectory();
        worker.setAutoService (false);
        // A mode change in the bank reaches the stored mapping only through this hook.
        bank.mappingChanged = [this] { state.writeMapping(); };
    }

    // This runs before any member is destroyed, so the worker cannot be servicing machines while
    // the parts go away.
    ~StateParts() { worker.stop(); }

    float get (const juce::String& id) { return host.tree.getRawParameterValue (id)->load(); }

    juce::MemoryBlock saved()
    {
        juce::MemoryBlock block;
        state.save (block);
        return block;
    }

    void load (const juce::MemoryBlock& block) { state.load (block.getData(), (int) block.getSize()); }
};
} // namespace tarvo::test
