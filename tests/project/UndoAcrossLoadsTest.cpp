// Undo and redo across a load that brought names no writer of the instrument puts in a
// document: the step puts back the whole document it was taken from, so the state never
// holds the names of two documents at once, and what it holds saves and loads back whole.
// A host's state, a preset (whole, its kit, its patterns) and a sound are loaded over a
// host's state; the sound's names never reach the state.
#include "project/ProcessorHarness.h"
#include "project/StateHarness.h"
#include "project/UnknownNames.h"
#include "tests/project/FileFixtures.h"

#include <gtest/gtest.h>

using namespace tarvo;
using namespace tarvo::test;

namespace
{
// Each document alone keeps well within the limit on different names; both together do not.
constexpr int kUnknown = 2500;
constexpr float kHostTempo = 133.0f, kLoadedTempo = 90.0f;

float tempo (TarvoAudioProcessor& p) { return p.getParameterTree().getRawParameterValue (ParamIds::seqBpm)->load(); }

juce::String savedText (TarvoAudioProcessor& p)
{
    const auto document = savedDocument (p);
    return document != nullptr ? document->toString() : juce::String();
}

// The host's state: its tempo, a step, and its crowd of names inside one of its elements.
juce::String hostState (const char* crowdedElement)
{
    return document ("<PARAM id=\"seq_bpm\" value=\"133\"/><patterns current=\"1\"><pat i=\"1\"><trk i=\"2\" len=\"12\">"
                     "<st i=\"3\" v=\"0.5\"/></trk></pat></patterns><"
                     + juce::String (crowdedElement) + ">" + unknownNames (kUnknown) + "</" + crowdedElement + ">");
}

// The document loaded next: another tempo, another step and other names, at its root.
juce::String loadedDocument()
{
    return document ("<PARAM id=\"seq_bpm\" value=\"90\"/><patterns current=\"4\"><pat i=\"4\"><trk i=\"6\" len=\"8\">"
                     "<st i=\"1\" v=\"0.7\"/></trk></pat></patterns>"
                     + unknownNames (kUnknown, "y", "b"));
}

// Whether the host's state replaced the tree (a refused one leaves it).
bool loadsPacked (TarvoAudioProcessor& p, const juce::MemoryBlock& state)
{
    const auto tree = p.getParameterTree().state;
    p.setStateInformation (state.getData(), (int) state.getSize());
    return p.getParameterTree().state != tree;
}

struct SecondLoad
{
    const char* name;
    std::function<bool (TarvoAudioProcessor&, const juce::String&)> load;
    float tempo; // after the load: a load of the patterns keeps the host's
};

bool loadPreset (TarvoAudioProcessor& p, const juce::String& text, PresetPart part)
{
    return p.getPresetLoading().load (writeText (PresetLibrary::folder().getChildFile ("Loaded.xml"), text), part);
}

// A sound with the other names, onto the first track: only its values reach the state.
bool loadSound (TarvoAudioProcessor& p)
{
    const auto sound = "<TARVO_SOUND version=\"1\" machine=\"rm_play\"><param id=\"p1\" v=\"0.25\"/>"
                       + unknownNames (kUnknown, "y", "b") + "</TARVO_SOUND>";
    bool loaded = false;
    p.getSounds().load (writeText (home().getChildFile ("Loaded.tvsound"), sound), 0, &loaded);
    return loaded;
}

const SecondLoad kSecondLoads[] = {
    { "a host's state", [] (TarvoAudioProcessor& p, const juce::String& text) { return loadsPacked (p, packedRaw (text)); }, kLoadedTempo },
    { "a preset whole", [] (TarvoAudioProcessor& p, const juce::String& text) { return loadPreset (p, text, PresetPart::whole); }, kLoadedTempo },
    { "a preset's kit", [] (TarvoAudioProcessor& p, const juce::String& text) { return loadPreset (p, text, PresetPart::kit); }, kLoadedTempo },
    { "a preset's patterns",
      [] (TarvoAudioProcessor& p, const juce::String& text) { return loadPreset (p, text, PresetPart::patterns); }, kHostTempo },
    { "a sound file", [] (TarvoAudioProcessor& p, const juce::String&) { return loadSound (p); }, kHostTempo },
};

// The save of what the processor holds loads into a fresh instance, which holds the same.
void expectLoadsBackWhole (TarvoAudioProcessor& p)
{
    juce::MemoryBlock saved;
    p.getStateInformation (saved);
    ProcessorRig second;
    ASSERT_TRUE (loadsPacked (second.p, saved)) << "its save did not load back";
    EXPECT_FLOAT_EQ (tempo (second.p), tempo (p));
    EXPECT_EQ (second.p.getPatterns().currentIndex(), p.getPatterns().currentIndex());
    const auto a = savedText (p), b = savedText (second.p);
    EXPECT_TRUE (a == b) << firstDifference (a, b);
}
} // namespace

TEST (UndoAcrossLoads, UndoPutsBackTheWholeDocumentAndRedoTheLoadedOne)
{
    for (const auto* crowdedElement : { "mapping", "samples" })
        for (const auto& second : kSecondLoads)
        {
            SCOPED_TRACE (juce::String ("names in the host's \"") + crowdedElement + "\", then " + second.name);
            PresetLibrary::folder().deleteRecursively(); // the preset of the row before
            ProcessorRig rig;
            auto& p = rig.p;
            ASSERT_TRUE (loadsPacked (p, packedRaw (hostState (crowdedElement)))) << "the host's state was refused";
            rig.tick();
            const auto hostSave = savedText (p);
            ASSERT_TRUE (second.load (p, loadedDocument())) << "the second document was refused";
            rig.tick();
            const auto loadedSave = savedText (p);

            ASSERT_TRUE (p.getUndo().undo());
            EXPECT_FLOAT_EQ (tempo (p), kHostTempo);
            const auto undone = savedText (p);
            EXPECT_TRUE (undone == hostSave) << "the undo left the load's traces " << firstDifference (undone, hostSave);
            expectLoadsBackWhole (p);

            ASSERT_TRUE (p.getUndo().redo());
            EXPECT_FLOAT_EQ (tempo (p), second.tempo);
            const auto redone = savedText (p);
            EXPECT_TRUE (redone == loadedSave) << "the redo " << firstDifference (redone, loadedSave);
            expectLoadsBackWhole (p);
        }
}
