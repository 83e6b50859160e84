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

#include <functional>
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
    EXPECT_TRUE (rig.p.getSamples().loadSample (track, sample, false));
}

// One edit of a track: `which` is the knob, or for a step the step. No edit: the patch alone.
struct EditRoad
{
    const char* name;
    void (*edit) (ProcessorRig&, int track, int which, float value);
};

// A knob turned as a host's wrapper turns it.
void hostTurns (ProcessorRig& rig, int track, int knob, float value)
{
    auto& param = rig.param (ParamIds::machineParam (track, knob));
    param.setValue (value);
    param.sendValueChangedMessageToListeners (value);
}

const EditRoad kEditRoads[] = {
    { "none, the patch alone", nullptr },
    { "the host's parameters", hostTurns },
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

// The host's calls on the message thread, or on a thread of the host's own, waited for.
void asHost (bool ownThread, const std::function<void()>& calls)
{
    if (ownThread)
        std::thread (calls).join();
    else
        calls();
}

void hostLoad (TarvoAudioProcessor& p, const juce::MemoryBlock& state) { p.setStateInformation (state.getData(), (int) state.getSize()); }

// A state another instance saved: another master gain and a step of its own.
juce::MemoryBlock otherState (float gain)
{
    ProcessorRig maker;
    maker.p.getPatternEditing().toggleStep (6, 2, -1.0f);
    maker.set (ParamIds::masterGain, gain);
    juce::MemoryBlock state;
    maker.p.getStateInformation (state);
    return state;
}

juce::Array<juce::File> backups (TarvoAudioProcessor& p)
{
    return p.getSounds().directory().findChildFiles (juce::File::findFiles, false, juce::String (SoundLists::kAuditionKeep) + "*");
}

// Track 1 with its own sound and sample; "Sampled", a sample player's patch saved from
// track 16; the set-up a step.
struct AuditionRig : ProcessorRig
{
    const juce::File folder = PresetLibrary::sampleFolder();
    const juce::File ownSample = folder.getChildFile ("own.wav");
    SoundEntry patch;
    juce::String before;
    size_t steps = 0;

    AuditionRig()
    {
        giveSound (*this, 15, "rm_play", 0.9f, writeConstantWav (folder.getChildFile ("patch.wav"), 0.1, 8000.0, { 0.3f }));
        patch.name = "Sampled";
        patch.file = juce::File (p.getSounds().save (15, patch.name));
        p.getSamples().clearSample (15);
        giveSound (*this, kAuditioned, "an_kick", 0.2f, writeConstantWav (ownSample, 0.2, 8000.0, { -0.4f }));
        settle (*this);
        before = saveOf (p);
        steps = p.getUndo().snapshots().size();
    }

    // The patch auditioned on track 1, then track 3's knob 2 and track 4's knob 1 turned
    // (no edit: none); what a host's save then holds.
    juce::String auditionAndEdit (const EditRoad& road)
    {
        EXPECT_TRUE (p.getAudition().listen (patch, kAuditioned).loaded);
        settle (*this);
        if (road.edit != nullptr)
        {
            road.edit (*this, 2, 1, 0.8f);
            road.edit (*this, 3, 0, 0.3f);
        }
        settle (*this);
        return saveOf (p);
    }

    // The audition ended with its backup, nothing waits.
    void expectSettled()
    {
        EXPECT_FALSE (p.getAudition().pending());
        EXPECT_TRUE (backups (p).isEmpty()) << "the audition's backup is gone";
        EXPECT_FALSE (p.getUndo().isAside());
        EXPECT_FALSE (p.getUndo().captureWaits());
    }
};
} // namespace

TEST (UndoAuditionLoad, UndoAfterAHostLoadThatEndsAnAuditionGivesTheWorkAsASaveHoldsIt)
{
    const auto loaded = otherState (-6.0f);
    for (const auto& thread : kLoadThreads)
        for (const auto& road : kEditRoads)
        {
            SCOPED_TRACE (juce::String (thread.name) + ", edits through " + road.name);
            AuditionRig rig;
            auto& undo = rig.p.getUndo();
            const auto& before = rig.before;
            const auto work = rig.auditionAndEdit (road);
            ASSERT_EQ (work == before, road.edit == nullptr);

            asHost (thread.own, [&] { hostLoad (rig.p, loaded); });
            settle (rig);
            rig.expectSettled();
            const auto afterLoad = saveOf (rig.p);
            EXPECT_EQ (undo.snapshots().size(), rig.steps + (road.edit != nullptr ? 2 : 1)) << "a step for the work, one for the load";

            ASSERT_TRUE (undo.undo());
            expectSave (rig.p, work, "UNDO: the work before the load");
            EXPECT_EQ (rig.p.getSamples().file (kAuditioned), rig.ownSample);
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

// Two loads back to back, no tick between, a knob turned through the host's parameters
// between them: UNDO walks back to the first load with the turn, the first load, the work
// before it and the state before the audition.
TEST (UndoAuditionLoad, TwoHostLoadsBackToBackAfterAnAuditionKeepTheWorkBeforeEach)
{
    const auto first = otherState (-6.0f), second = otherState (-12.0f);
    for (const auto& thread : kLoadThreads)
    {
        SCOPED_TRACE (thread.name);
        AuditionRig rig;
        auto& undo = rig.p.getUndo();
        const auto work = rig.auditionAndEdit (kEditRoads[1]); // through the host's parameters
        juce::String firstLoad, turned;
        asHost (thread.own, [&] {
            hostLoad (rig.p, first);
            firstLoad = saveOf (rig.p);
            hostTurns (rig, 5, 2, 0.7f);
            turned = saveOf (rig.p);
            hostLoad (rig.p, second);
        });
        settle (rig);
        rig.expectSettled();

        ASSERT_TRUE (undo.undo());
        expectSave (rig.p, turned, "UNDO: the turn after the first load");
        ASSERT_TRUE (undo.undo());
        expectSave (rig.p, firstLoad, "UNDO UNDO: the first load");
        ASSERT_TRUE (undo.undo());
        expectSave (rig.p, work, "UNDO x3: the work before the first load");
        ASSERT_TRUE (undo.undo());
        expectSave (rig.p, rig.before, "UNDO x4: before the audition");
        EXPECT_EQ (undo.position(), (int) rig.steps - 1) << "no other step";
    }
}
