// The edit hash, the snapshot capture and undo and redo on a processor.
#include "project/ProcessorHarness.h"
#include "project/StateHarness.h"

#include <gtest/gtest.h>

#include <atomic>
#include <thread>

using namespace tarvo;
using namespace tarvo::test;

namespace
{
// Long enough for a capture: 400 ms after the change is seen.
void settle (ProcessorRig& rig)
{
    for (juce::uint32 waited = 0; waited <= UndoHistory::kQuietMs; waited += TarvoAudioProcessor::kTickMs)
        rig.tick();
}

// An edit of a pattern as the editing operations make it: under the edit lock, counted.
void toggleStep (TarvoAudioProcessor& p, int pattern, int track, int step)
{
    const std::lock_guard<std::recursive_mutex> guard (p.getPatterns().editLock());
    auto& s = p.getPatterns().pattern (pattern).tracks[track].steps[step];
    s.trig = s.trig ? 0 : 1;
    p.getPatterns().markEdited (pattern);
}
} // namespace

TEST (UndoRedo, SeventyCapturedEditsKeepTheNewest64)
{
    ProcessorRig rig;
    auto& undo = rig.p.getUndo();
    for (int i = 1; i <= 70; ++i)
    {
        rig.set (ParamIds::masterGain, (float) -i * 0.5f);
        settle (rig);
    }
    EXPECT_EQ (undo.snapshots().size(), 64u);
    EXPECT_EQ (undo.position(), 63);
    while (undo.undo())
        ;
    EXPECT_EQ (undo.position(), 0);
    EXPECT_EQ (rig.get (ParamIds::masterGain), -3.5f) << "the first six edits and the initial state were dropped";
}

TEST (UndoRedo, AnEditOfAnotherPatternIsCapturedAndUndone)
{
    ProcessorRig rig;
    auto& undo = rig.p.getUndo();
    auto& bank = rig.p.getPatterns();
    ASSERT_EQ (bank.currentIndex(), 0);
    const auto before = undo.editHash();
    toggleStep (rig.p, 5, 2, 3);
    EXPECT_NE (undo.editHash(), before);
    settle (rig);
    EXPECT_TRUE (undo.modified());
    ASSERT_EQ (undo.snapshots().size(), 2u);

    EXPECT_TRUE (undo.undo());
    EXPECT_EQ (bank.pattern (5).tracks[2].steps[3].trig, 0);
    EXPECT_FALSE (undo.modified()) << "back to the state as saved";
    EXPECT_TRUE (undo.redo());
    EXPECT_EQ (bank.pattern (5).tracks[2].steps[3].trig, 1);
    EXPECT_FALSE (undo.redo()) << "nothing after the last snapshot";
    settle (rig);
    EXPECT_EQ (undo.snapshots().size(), 2u) << "a restore is not an edit";
}

TEST (UndoRedo, PlayingAndStoppingAreNotEdits)
{
    ProcessorRig rig;
    auto& undo = rig.p.getUndo();
    const auto before = undo.editHash();
    rig.set (ParamIds::seqOn, 1.0f);
    settle (rig);
    rig.set (ParamIds::seqOn, 0.0f);
    settle (rig);
    EXPECT_EQ (undo.editHash(), before);
    EXPECT_EQ (undo.snapshots().size(), 1u);
    EXPECT_FALSE (undo.modified());
}

TEST (UndoRedo, UndoKeepsTheRunStateAndANewCaptureDropsTheRedoTail)
{
    ProcessorRig rig;
    auto& undo = rig.p.getUndo();
    for (const float gain : { -1.0f, -2.0f, -3.0f })
    {
        rig.set (ParamIds::masterGain, gain);
        settle (rig);
    }
    rig.set (ParamIds::seqOn, 1.0f);
    ASSERT_TRUE (undo.undo());
    ASSERT_TRUE (undo.undo());
    EXPECT_EQ (rig.get (ParamIds::masterGain), -1.0f);
    EXPECT_EQ (rig.get (ParamIds::seqOn), 1.0f) << "undo neither starts nor stops";
    ASSERT_TRUE (undo.redo());
    EXPECT_EQ (rig.get (ParamIds::masterGain), -2.0f);

    rig.set (ParamIds::masterGain, -9.0f);
    settle (rig);
    EXPECT_EQ (undo.snapshots().size(), 4u) << "initial, -1, -2, then -9: -3 was dropped";
    EXPECT_FALSE (undo.redo());
    ASSERT_TRUE (undo.undo());
    EXPECT_EQ (rig.get (ParamIds::masterGain), -2.0f);
}

TEST (UndoRedo, UndoKeepsTheModesTheInstanceLinkAndTheLearnedLinks)
{
    ProcessorRig rig;
    auto& p = rig.p;
    rig.set (ParamIds::masterGain, -4.0f);
    settle (rig);

    p.getPatterns().restoreMode (PatternBank::SEQ);
    p.getSong().setSongMode (true);
    p.getLinks().restoreInstanceLink (true);
    const int command = p.getMidiLearn().commandIndex ("play");
    p.getMidiInput().noteCommand[50].store (command);
    p.getMidiLearn().setShortcut ("stop", 'X');
    ASSERT_TRUE (p.getUndo().undo());

    EXPECT_EQ (rig.get (ParamIds::masterGain), 0.0f);
    EXPECT_EQ (p.getPatterns().mode(), PatternBank::SEQ);
    EXPECT_TRUE (p.getSong().songMode());
    EXPECT_TRUE (p.getLinks().instanceLinkOn());
    EXPECT_EQ (p.getMidiInput().noteCommand[50].load(), command);
    EXPECT_EQ (p.getMidiLearn().shortcuts().at ("stop"), 'X');
    p.getLinks().restoreInstanceLink (false);
    p.getLinks().applySwitch();
}

// A host saving and restoring on its own thread never sees half an edit.
TEST (UndoRedo, HostSavesOnItsOwnThreadNeverSeeHalfAnEdit)
{
    ProcessorRig rig;
    auto& bank = rig.p.getPatterns();
    std::atomic<bool> done { false };
    std::atomic<int> torn { 0 }, saves { 0 };
    std::thread host ([&] {
        while (! done.load())
        {
            const auto xml = savedDocument (rig.p);
            const auto* track = xml->getChildByName ("patterns")->getChildElement (7)->getChildElement (0);
            juce::StringArray velocities;
            for (const auto* st : track->getChildIterator())
                velocities.addIfNotAlreadyThere (st->getStringAttribute ("v"));
            if (velocities.size() > 1)
                ++torn;
            juce::MemoryBlock state;
            rig.p.getStateInformation (state);
            rig.p.setStateInformation (state.getData(), (int) state.getSize());
            ++saves;
        }
    });
    for (int edit = 0; saves.load() < 20; ++edit)
    {
        {
            const std::lock_guard<std::recursive_mutex> guard (bank.editLock());
            for (auto& step : bank.pattern (7).tracks[0].steps)
            {
                step.trig = 1;
                step.velocity = (float) (edit % 100 + 1) / 100.0f;
            }
            bank.markEdited (7);
        }
        rig.p.tick();
    }
    done.store (true);
    host.join();
    EXPECT_EQ (torn.load(), 0);
}

// FUNCTION + SOUND, FX or STEPS right after NEW PRESET: the 16 tracks come back
// with one UNDO and go again with one REDO.
TEST (UndoRedo, AnAllTracksRandomOrClearIsOneUndoStep)
{
    struct Case
    {
        const char* name;
        void (Randomiser::*before)(); // what gives the clear something to clear
        void (Randomiser::*action)();
    };
    const Case cases[] {
        { "random sound", nullptr, &Randomiser::randomiseMachineAll },
        { "random fx", nullptr, &Randomiser::randomiseChainAll },
        { "random steps", nullptr, &Randomiser::randomiseStepsAll },
        { "clear sound", &Randomiser::randomiseMachineAll, &Randomiser::clearMachineAll },
        { "clear fx", &Randomiser::randomiseChainAll, &Randomiser::clearChainAll },
        { "clear steps", &Randomiser::randomiseStepsAll, &Randomiser::clearStepsAll },
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.name);
        ProcessorRig rig;
        auto& undo = rig.p.getUndo();
        auto& random = rig.p.getRandomiser();
        rig.p.getPanel().stepsWholeTrack.store (true);
        // The new preset's machine swaps land on the ticks after the action.
        ASSERT_TRUE (rig.p.getPresetLoading().newPreset());
        if (c.before != nullptr)
            (random.*c.before)();
        const auto hashBefore = undo.editHash();
        const auto steps = undo.snapshots().size();

        (random.*c.action)();
        settle (rig);
        const auto hashAfter = undo.editHash();
        ASSERT_NE (hashAfter, hashBefore);
        EXPECT_EQ (undo.snapshots().size(), steps + 1) << "one step";

        ASSERT_TRUE (undo.undo());
        EXPECT_EQ (undo.editHash(), hashBefore) << "all 16 tracks come back at once";
        ASSERT_TRUE (undo.redo());
        EXPECT_EQ (undo.editHash(), hashAfter);
        EXPECT_FALSE (undo.redo());
    }
}

// A host opening its project (restoring twice, as some do; on its own thread or the
// message thread): the state restored before any change of the user's is where the history
// starts. Once the user changed something, a host's load (its A/B compare) is a step: UNDO
// brings back the work from before it, REDO the loaded state.
TEST (UndoRedo, AHostOpeningItsProjectStartsTheHistoryALaterHostLoadIsAStep)
{
    juce::MemoryBlock project, compared;
    {
        ProcessorRig saved;
        toggleStep (saved.p, 0, 0, 0);
        saved.set (ParamIds::masterGain, -6.0f);
        saved.p.getStateInformation (project);
        toggleStep (saved.p, 0, 1, 3);
        saved.p.getStateInformation (compared);
    }
    const auto on = [] (ProcessorRig& rig, int track, int step) {
        return rig.p.getPatterns().pattern (0).tracks[(size_t) track].steps[(size_t) step].trig != 0;
    };
    for (const bool hostThread : { false, true })
    {
        SCOPED_TRACE (hostThread ? "the host's thread" : "the message thread");
        ProcessorRig rig;
        auto& undo = rig.p.getUndo();
        const auto load = [&] (const juce::MemoryBlock& state) {
            const auto restore = [&] { rig.p.setStateInformation (state.getData(), (int) state.getSize()); };
            if (hostThread)
                std::thread (restore).join();
            else
                restore();
            settle (rig);
        };
        load (project);
        load (project);
        EXPECT_EQ (undo.position(), 0);
        EXPECT_FALSE (undo.undo()) << "nothing before the opened project";
        EXPECT_TRUE (on (rig, 0, 0));
        EXPECT_EQ (rig.get (ParamIds::masterGain), -6.0f);

        toggleStep (rig.p, 0, 2, 5);
        settle (rig);
        load (compared);
        ASSERT_TRUE (on (rig, 1, 3));
        ASSERT_TRUE (undo.undo());
        EXPECT_FALSE (on (rig, 1, 3));
        EXPECT_TRUE (on (rig, 2, 5)) << "the user's work from before the host's load";
        EXPECT_EQ (rig.get (ParamIds::masterGain), -6.0f);
        ASSERT_TRUE (undo.undo());
        EXPECT_FALSE (on (rig, 2, 5));
        EXPECT_TRUE (on (rig, 0, 0)) << "the opened project, not a blank one";
        EXPECT_FALSE (undo.undo());
        ASSERT_TRUE (undo.redo());
        ASSERT_TRUE (undo.redo());
        EXPECT_TRUE (on (rig, 1, 3));
        EXPECT_FALSE (on (rig, 2, 5));
    }
}
