#pragma once

// The track samples and their document elements on the state parts, wired as the
// processor wires them, with a sample folder in the test's HOME.
#include "machines/MachineRegistry.h"

#include <memory>
#include "project/PresetLibrary.h"
#include "project/SampleDocument.h"
#include "tests/project/FileFixtures.h"
#include "tests/project/StateParts.h"

namespace tarvo::test
{
// Large: make it on the heap.
struct SampleRig : StateParts
{
    juce::File sampleFolder = PresetLibrary::sampleFolder();
    SampleDocument document { host.tree, state.lock(), samples, [this] { return sampleFolder; } };
    juce::String reported;

    SampleRig()
    {
        samples.trackFilesChanged = [this] { document.writeSamples(); };
        samples.bankFilesChanged = [this] { document.writeBank(); };
        document.report = [this] (const juce::String& m) { reported = m; };
        sampleFolder.createDirectory();
    }

    juce::ValueTree element (const char* name) { return host.tree.state.getChildWithName (name); }

    void useMachine (int track, const char* id) { machines.select (track, MachineRegistry::indexOfId (id)); }

    static juce::File wav (const juce::File& file, double seconds = 0.5) { return writeConstantWav (file, seconds, 8000.0, { 0.2f }); }
};
} // namespace tarvo::test
