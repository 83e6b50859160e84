// A knob turned and a step toggled just before a load, within the 400 ms before the tick
// captures them: the load keeps them as a step of their own, on every road (a host's load
// on the message thread or on its own thread while the message thread does not tick, a
// preset load). UNDO after the load gives back the work as it stood when the load began,
// UNDO again the state before the edit; a load with nothing pending adds only its own step.
// The host's thread is run under ThreadSanitizer by scripts/tsan.
#include "project/ProcessorHarness.h"
#include "project/StateHarness.h"
#include "tests/project/FileFixtures.h"

#include <gtest/gtest.h>

#include <atomic>
#include <functional>
#include <future>
#include <thread>

using namespace tarvo;
using namespace tarvo::test;

namespace
{
constexpr int kTrack = 5, kStep = 9;
constexpr float kKnob = 0.3f;

// Long enough for a capture: 400 ms after the change is seen.
void settle (ProcessorRig& rig)
{
    for (juce::uint32 waited = 0; waited <= UndoHistory::kQuietMs; waited += TarvoAudioProcessor::kTickMs)
        rig.tick();
}

// Past the opening: a first change captured, so a host's load is no first restore.
void startWork (ProcessorRig& rig)
{
    rig.set (ParamIds::masterGain, -1.0f);
    settle (rig);
}

juce::String saveOf (TarvoAudioProcessor& p)
{
    const auto document = savedDocument (p);
    return document != nullptr ? document->toString() : juce::String();
}

// A knob turned and a step toggled, as the panel makes them.
void edit (ProcessorRig& rig, float knob = kKnob)
{
    rig.param (ParamIds::level (3)).setValueNotifyingHost (knob);
    rig.p.getPatternEditing().toggleStep (kTrack, kStep, -1.0f);
    rig.p.getPatterns().push();
}

bool stepOn (ProcessorRig& rig) { return rig.p.getPatterns().pattern (0).tracks[kTrack].steps[kStep].trig != 0; }

// A state another instance saved: another step and another master gain.
juce::MemoryBlock otherState (float gain)
{
    ProcessorRig maker;
    maker.p.getPatternEditing().toggleStep (1, 3, -1.0f);
    maker.set (ParamIds::masterGain, gain);
    juce::MemoryBlock state;
    maker.p.getStateInformation (state);
    return state;
}

void hostLoad (TarvoAudioProcessor& p, const juce::MemoryBlock& state) { p.setStateInformation (state.getData(), (int) state.getSize()); }

// The host's loads on a thread of its own; the message thread waits, not ticking.
void hostLoadsOnItsThread (TarvoAudioProcessor& p, std::initializer_list<const juce::MemoryBlock*> states)
{
    std::thread ([&] {
        for (const auto* state : states)
            hostLoad (p, *state);
    }).join();
}

struct LoadRoad
{
    const char* name;
    std::function<void (TarvoAudioProcessor&, const juce::MemoryBlock&)> load;
};

const LoadRoad kLoadRoads[] = {
    { "a host's load on the message thread", hostLoad },
    { "a host's load on its own thread", [] (TarvoAudioProcessor& p, const juce::MemoryBlock& state) { hostLoadsOnItsThread (p, { &state }); } },
    { "a preset load",
      [] (TarvoAudioProcessor& p, const juce::MemoryBlock& state) {
          const auto text = StateDocument::unpack (state.getData(), (int) state.getSize())->toString();
          ASSERT_TRUE (p.getPresetLoading().load (writeText (PresetLibrary::folder().getChildFile ("Loaded.xml"), text), PresetPart::whole));
      } },
};

// The host's roads alone, for a table of cases.
const LoadRoad* const kHostRoads[] = { &kLoadRoads[0], &kLoadRoads[1] };

void expectSave (TarvoAudioProcessor& p, const juce::String& expected, const char* what)
{
    const auto now = saveOf (p);
    EXPECT_TRUE (now == expected) << what << " " << firstDifference (now, expected);
}

// Opens once, whoever comes first.
struct Latch
{
    std::promise<void> promise;
    std::atomic<bool> opened { false };
    void open()
    {
        if (! opened.exchange (true))
            promise.set_value();
    }
};

// The host loads `state` on its thread and stops half way, under the state lock (its first
// pattern placed), until the message thread's action is about to wait for that lock. The
// load's thread is joined before this returns.
void actDuringHostLoad (ProcessorRig& rig, const juce::MemoryBlock& state, const std::function<void()>& action)
{
    Latch halfDone, actionWaits;
    auto halfDoneSeen = halfDone.promise.get_future();
    auto actionWaitsSeen = actionWaits.promise.get_future();
    std::atomic<bool> held { false };
    rig.p.getState().patternPlaced = [&] (int) {
        if (held.exchange (true))
            return;
        halfDone.open();
        actionWaitsSeen.wait();
    };
    std::thread host ([&] { hostLoad (rig.p, state); });
    halfDoneSeen.wait();
    rig.p.getUndo().stateAwaited = [&] { actionWaits.open(); };
    action();
    actionWaits.open(); // an action that never waited lets the load end too
    host.join();
    rig.p.getState().patternPlaced = nullptr;
    rig.p.getUndo().stateAwaited = nullptr;
}
} // namespace

// Whether the tick saw the edit before the load or not, the steps are: before the edit, the
// edit, the load.
TEST (UndoPendingEdit, UndoAfterALoadGivesBackTheEditMadeJustBeforeIt)
{
    const auto loaded = otherState (-6.0f);
    for (const auto& road : kLoadRoads)
        for (const int ticks : { 0, 1 })
        {
            SCOPED_TRACE (juce::String (road.name) + ", ticks between the edit and the load: " + juce::String (ticks));
            ProcessorRig rig;
            auto& undo = rig.p.getUndo();
            startWork (rig);
            const auto before = saveOf (rig.p);
            edit (rig);
            for (int t = 0; t < ticks; ++t)
                rig.tick();
            const auto edited = saveOf (rig.p);
            road.load (rig.p, loaded);
            settle (rig);
            const auto afterLoad = saveOf (rig.p);
            ASSERT_FALSE (stepOn (rig));

            ASSERT_TRUE (undo.undo());
            EXPECT_TRUE (stepOn (rig)) << "the step toggled before the load";
            EXPECT_NEAR (rig.param (ParamIds::level (3)).getValue(), kKnob, 1e-3f) << "the knob turned before the load";
            expectSave (rig.p, edited, "UNDO");
            ASSERT_TRUE (undo.undo());
            expectSave (rig.p, before, "UNDO UNDO");
            EXPECT_FALSE (stepOn (rig));

            ASSERT_TRUE (undo.redo());
            expectSave (rig.p, edited, "REDO");
            ASSERT_TRUE (undo.redo());
            expectSave (rig.p, afterLoad, "REDO REDO");
            EXPECT_FALSE (undo.redo());
        }
}

// A load after the edit was captured adds its own step alone; so does a host's restore of
// the very save it made with an edit pending (the edit is the one step).
TEST (UndoPendingEdit, AHostLoadWithNothingPendingAddsOnlyItsOwnStep)
{
    const auto loaded = otherState (-6.0f);
    for (const auto* road : kHostRoads)
        for (const bool ownSave : { false, true })
        {
            SCOPED_TRACE (juce::String (road->name) + (ownSave ? ", the host's own save with an edit pending" : ", the edit captured"));
            ProcessorRig rig;
            auto& undo = rig.p.getUndo();
            startWork (rig);
            const auto before = saveOf (rig.p);
            const auto steps = undo.snapshots().size();
            edit (rig);
            if (! ownSave)
                settle (rig);
            juce::MemoryBlock saved;
            rig.p.getStateInformation (saved);
            road->load (rig.p, ownSave ? saved : loaded);
            settle (rig);

            EXPECT_EQ (undo.snapshots().size(), steps + (ownSave ? 1 : 2));
            EXPECT_EQ (undo.position(), (int) undo.snapshots().size() - 1);
            ASSERT_TRUE (undo.undo());
            if (! ownSave)
            {
                ASSERT_TRUE (undo.undo());
            }
            expectSave (rig.p, before, "UNDO to before the edit");
        }
}

// The host loads two states back to back, no tick between, with an edit pending before the
// first (and, in one row, another between them): UNDO walks back through each.
TEST (UndoPendingEdit, TwoHostLoadsBackToBackKeepTheEditsBeforeEach)
{
    const auto first = otherState (-6.0f), second = otherState (-12.0f);
    for (const auto* road : kHostRoads)
        for (const bool editBetween : { false, true })
        {
            SCOPED_TRACE (juce::String (road->name) + (editBetween ? ", an edit between the loads" : ""));
            ProcessorRig rig;
            auto& undo = rig.p.getUndo();
            startWork (rig);
            const auto before = saveOf (rig.p);
            edit (rig);
            const auto edited = saveOf (rig.p);
            road->load (rig.p, first);
            juce::String firstSave = saveOf (rig.p), betweenSave;
            if (editBetween)
            {
                edit (rig, 0.7f);
                betweenSave = saveOf (rig.p);
            }
            road->load (rig.p, second);
            settle (rig);

            ASSERT_TRUE (undo.undo());
            if (editBetween)
            {
                expectSave (rig.p, betweenSave, "UNDO to the edit between the loads");
                ASSERT_TRUE (undo.undo());
            }
            expectSave (rig.p, firstSave, "UNDO to the first load");
            ASSERT_TRUE (undo.undo());
            expectSave (rig.p, edited, "UNDO to the edit before the first load");
            ASSERT_TRUE (undo.undo());
            expectSave (rig.p, before, "UNDO to before the edit");
            EXPECT_EQ (undo.position(), 1) << "no other step";
        }
}

// An edit pending when a host opens its project (restoring it twice): the edit is a step and
// the opened project the step after it, not the start of the history.
TEST (UndoPendingEdit, AnEditBeforeAHostsOpeningStaysAStep)
{
    const auto project = otherState (-6.0f);
    for (const auto* road : kHostRoads)
        for (const int ticks : { 0, 1 })
        {
            SCOPED_TRACE (juce::String (road->name) + ", ticks between the edit and the opening: " + juce::String (ticks));
            ProcessorRig rig;
            auto& undo = rig.p.getUndo();
            const auto before = saveOf (rig.p);
            edit (rig);
            for (int t = 0; t < ticks; ++t)
                rig.tick();
            const auto edited = saveOf (rig.p);
            road->load (rig.p, project);
            road->load (rig.p, project);
            settle (rig);
            const auto opened = saveOf (rig.p);

            ASSERT_TRUE (undo.undo());
            expectSave (rig.p, edited, "UNDO to the edit");
            ASSERT_TRUE (undo.undo());
            expectSave (rig.p, before, "UNDO to the new instance");
            EXPECT_FALSE (undo.undo());
            ASSERT_TRUE (undo.redo());
            ASSERT_TRUE (undo.redo());
            expectSave (rig.p, opened, "REDO REDO to the opened project");
            EXPECT_FALSE (undo.redo());
        }
}

// An edit captured (B), an edit pending (E), then the host loads L on its thread and the
// message thread acts while the load is under way: the action waits for the load and comes
// after its steps. The history is B, E, L in every case, its current step the state: UNDO
// pressed during the load takes back the load alone; a step taken during it adds nothing
// before the load's. Then UNDO walks back to B and REDO to L.
TEST (UndoPendingEdit, AnActionWhileAHostLoadsOnItsThreadComesAfterTheLoadsSteps)
{
    struct Action
    {
        const char* name;
        std::function<void (UndoHistory&)> act;
        bool undoesTheLoad;
    };
    const Action actions[] = {
        { "a step taken (a paste's first capture)", [] (UndoHistory& undo) { undo.captureSnapshot(); }, false },
        { "UNDO", [] (UndoHistory& undo) { EXPECT_TRUE (undo.undo()); }, true },
    };
    const auto loaded = otherState (-6.0f);
    for (const auto& action : actions)
    {
        SCOPED_TRACE (action.name);
        ProcessorRig rig;
        auto& undo = rig.p.getUndo();
        startWork (rig);
        const auto before = saveOf (rig.p);
        edit (rig);
        rig.tick();
        const auto edited = saveOf (rig.p);

        actDuringHostLoad (rig, loaded, [&] { action.act (undo); });
        settle (rig);
        EXPECT_EQ (undo.position(), (int) undo.snapshots().size() - (action.undoesTheLoad ? 2 : 1));
        if (action.undoesTheLoad)
            expectSave (rig.p, edited, "UNDO during the load");
        else
            EXPECT_EQ (rig.get (ParamIds::masterGain), -6.0f) << "the load";
        const auto afterAction = saveOf (rig.p);

        if (! action.undoesTheLoad)
        {
            ASSERT_TRUE (undo.undo());
            expectSave (rig.p, edited, "UNDO to the edit pending before the load");
        }
        ASSERT_TRUE (undo.undo());
        expectSave (rig.p, before, "UNDO to before the edit");
        ASSERT_TRUE (undo.redo());
        expectSave (rig.p, edited, "REDO to the edit");
        ASSERT_TRUE (undo.redo());
        EXPECT_EQ (rig.get (ParamIds::masterGain), -6.0f) << "REDO REDO to the load";
        EXPECT_FALSE (stepOn (rig));
        EXPECT_FALSE (undo.redo());
        if (! action.undoesTheLoad)
            expectSave (rig.p, afterAction, "REDO REDO");
    }
}
