// A host's load that ends a patch audition on track 1, other tracks edited meanwhile: the
// work before the load is a step of its own, held as a host's save made just before the
// load holds it (track 1 with its own sound and sample, the other tracks with their edits).
// UNDO after the load gives it back, UNDO again the state before the audition, REDO the
// load; the audition's backup is gone and nothing waits. Each thread a host loads on, each
// road an edit takes. The host's thread is run under ThreadSanitizer by scripts/tsan.
#include "project/SoundLists.h"
#include "tests/project/UndoSteps.h"
#include "tests/project/FileFixtures.h"

#include "machines/MachineRegistry.h"

#include <gtest/gtest.h>

#include <thread>

using namespace tarvo;
using namespace tarvo::test;

namespace
{
constexpr int kAuditioned = 0;

void giveSound (ProcessorRig& rig, int track, const char* machine, float cutoff, const juce::File& sample)
{
    rig.p.getMachines().select (track, MachineRegistry::indexOfId (machine));
    rig.param (ParamIds::cutoff (track)).setValueNotifyingHost (cutoff);
    ASSERT_TRUE (rig.p.getSamples().loadSample (track, sample, false));
}

// One edit of a track: `which` is the knob, or for a step the step. No edit: the patch alone.
struct EditRoad
{
    const char* name;
    void (*edit) (ProcessorRig&, int track, int which, float value);
};

const EditRoad kEditRoads[] = {
    { "none, the patch alone", nullptr },
    { "the host's parameters",
      [] (ProcessorRig& rig, int track, int which, float value) {
          auto& param = rig.param (ParamIds::machineParam (track, which));
          param.setValue (value);
          param.sendValueChangedMessageToListeners (value);
      } },
    { "the panel's knobs",
      [] (ProcessorRig& rig, int track, int which, float value) {
          rig.p.getLive().selectedTrack = track;
          rig.p.getKnobWriter().write (which, value, false, {});
      } },
    { "the step keys",
      [] (ProcessorRig& rig, int track, int which, float) {
          rig.p.getPatternEditing().toggleStep (track, which, -1.0f);
          rig.p.getPatterns().push();
      } },
};

struct LoadThread
{
    const char* name;
    bool own;
};

const LoadThread kLoadThreads[] = { { "a host's load on the message thread", false }, { "a host's load on its own thread", true } };

void hostLoad (TarvoAudioProcessor& p, const juce::MemoryBlock& state, bool ownThread)
{
    const auto load = [&] { p.setStateInformation (state.getData(), (int) state.getSize()); };
    if (ownThread)
        std::thread (load).join();
    else
        load();
}

// A state another instance saved: another master gain and a step of its own.
juce::MemoryBlock otherState()
{
    ProcessorRig maker;
    maker.p.getPatternEditing().toggleStep (6, 2, -1.0f);
    maker.set (ParamIds::masterGain, -6.0f);
    juce::MemoryBlock state;
    maker.p.getStateInformation (state);
    return state;
}

juce::Array<juce::File> backups (TarvoAudioProcessor& p)
{
    return p.getSounds().directory().findChildFiles (juce::File::findFiles, false, juce::String (SoundLists::kAuditionKeep) + "*");
}
} // namespace

TEST (UndoAuditionLoad, UndoAfterAHostLoadThatEndsAnAuditionGivesTheWorkAsASaveHoldsIt)
{
    const auto loaded = otherState();
    for (const auto& thread : kLoadThreads)
        for (const auto& road : kEditRoads)
        {
            SCOPED_TRACE (juce::String (thread.name) + ", edits through " + road.name);
            ProcessorRig rig;
            auto& undo = rig.p.getUndo();
            const auto folder = PresetLibrary::sampleFolder();
            giveSound (rig, 15, "rm_play", 0.9f, writeConstantWav (folder.getChildFile ("patch.wav"), 0.1, 8000.0, { 0.3f }));
            SoundEntry patch;
            patch.name = "Sampled";
            patch.file = juce::File (rig.p.getSounds().save (15, patch.name));
            rig.p.getSamples().clearSample (15);
            giveSound (rig, kAuditioned, "an_kick", 0.2f, writeConstantWav (folder.getChildFile ("own.wav"), 0.2, 8000.0, { -0.4f }));
            settle (rig);
            const auto before = saveOf (rig.p);
            const auto steps = undo.snapshots().size();

            ASSERT_TRUE (rig.p.getAudition().listen (patch, kAuditioned).loaded);
            settle (rig);
            if (road.edit != nullptr)
            {
                road.edit (rig, 2, 1, 0.8f); // track 3's knob 2
                road.edit (rig, 3, 0, 0.3f); // track 4's knob 1
            }
            settle (rig);
            const auto work = saveOf (rig.p);
            ASSERT_EQ (work == before, road.edit == nullptr);

            hostLoad (rig.p, loaded, thread.own);
            settle (rig);
            EXPECT_FALSE (rig.p.getAudition().pending());
            EXPECT_TRUE (backups (rig.p).isEmpty()) << "the audition's backup is gone";
            EXPECT_FALSE (undo.isAside());
            EXPECT_FALSE (undo.captureWaits());
            const auto afterLoad = saveOf (rig.p);
            EXPECT_EQ (undo.snapshots().size(), steps + (road.edit != nullptr ? 2 : 1)) << "a step for the work, one for the load";

            ASSERT_TRUE (undo.undo());
            expectSave (rig.p, work, "UNDO: the work before the load");
            EXPECT_EQ (rig.p.getSamples().file (kAuditioned), folder.getChildFile ("own.wav"));
            if (road.edit != nullptr)
            {
                ASSERT_TRUE (undo.undo());
                expectSave (rig.p, before, "UNDO UNDO: before the audition");
                ASSERT_TRUE (undo.redo());
                expectSave (rig.p, work, "REDO: the work before the load");
            }
            ASSERT_TRUE (undo.redo());
            expectSave (rig.p, afterLoad, "REDO REDO: the load");
            EXPECT_FALSE (undo.redo());
        }
}
