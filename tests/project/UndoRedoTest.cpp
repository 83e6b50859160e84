// The edit hash, the snapshot capture and undo and redo on a processor.
#include "project/ProcessorHarness.h"
#include "project/StateHarness.h"
#include "tests/project/BounceRender.h"
#include "tests/project/FileFixtures.h"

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

// A host's restore of the state, on its own thread or the message thread.
void hostRestore (ProcessorRig& rig, const juce::MemoryBlock& state, bool hostThread)
{
    const auto restore = [&] { rig.p.setStateInformation (state.getData(), (int) state.getSize()); };
    if (hostThread)
        std::thread (restore).join();
    else
        restore();
}

// An edit of a pattern as the editing operations make it: under the edit lock, counted.
void toggleStep (TarvoAudioProcessor& p, int pattern, int track, int step)
{
    const std::lock_guard<std::recursive_mutex> guard (p.getPatterns().editLock());
    auto& s = p.getPatterns().pattern (pattern).tracks[track].steps[step];
    s.trig = s.trig ? 0 : 1;
    p.getPatterns().markEdited (pattern);
}
juce::String saveOf (TarvoAudioProcessor& p)
{
    const auto document = savedDocument (p);
    return document != nullptr ? document->toString() : juce::String();
}

juce::File waveFile (int n)
{
    return writeConstantWav (home().getChildFile ("waves").getChildFile ("tone" + juce::String (n) + ".wav"), 0.05, 48000.0,
                             { 0.25f });
}

// The host loads the state as it is, changed by `change`, with an element of its own.
void hostLoadWithOwnElement (ProcessorRig& rig, int variant, bool hostThread, const std::function<void (juce::XmlElement&)>& change = {})
{
    juce::MemoryBlock now;
    rig.p.getStateInformation (now);
    hostRestore (rig, editedState (now, [&] (juce::XmlElement& document) {
                     if (change)
                         change (document);
                     auto* own = document.createNewChildElement ("HostChunk");
                     own->setAttribute ("take", variant);
                     own->createNewChildElement ("Region")->setAttribute ("name", "verse " + juce::String (variant));
                 }),
                 hostThread);
}

void setParamValue (juce::XmlElement& document, const juce::String& id, double value)
{
    for (auto* child : document.getChildWithTagNameIterator ("PARAM"))
        if (child->getStringAttribute ("id") == id)
            child->setAttribute ("value", value);
}

// A kind of change a step puts back: variant 1 is the one UNDO takes back, variant 2 the
// one made after that UNDO.
struct EditKind
{
    const char* name;
    std::function<void (ProcessorRig&, int variant)> edit;
};

const EditKind kEditKinds[] = {
    { "a knob", [] (ProcessorRig& rig, int v) { rig.param (ParamIds::level (3)).setValueNotifyingHost (0.2f * (float) v); } },
    { "a step",
      [] (ProcessorRig& rig, int v) {
          rig.p.getPatternEditing().toggleStep (v, v + 4, -1.0f);
          rig.p.getPatterns().push();
      } },
    { "LOCKS", [] (ProcessorRig& rig, int) { rig.p.getState().setExtended (! rig.p.getLive().locksOn.load()); } },
    { "MASTER FX", [] (ProcessorRig& rig, int) { rig.p.getState().setFxActive (! rig.p.getLive().fxOn.load()); } },
    { "LFOS", [] (ProcessorRig& rig, int) { rig.p.getState().setLfoActive (! rig.p.getLive().lfoOn.load()); } },
    { "a bank slot's sample", [] (ProcessorRig& rig, int v) { ASSERT_TRUE (rig.p.getSamples().loadBankSlot (v, waveFile (v))); } },
    { "a track sample", [] (ProcessorRig& rig, int v) { ASSERT_TRUE (rig.p.getSamples().loadSample (v, waveFile (v), false)); } },
    { "a song row", [] (ProcessorRig& rig, int v) { rig.p.getSongEditing().insertRow (v - 1); } },
    { "a host load of its own element only", [] (ProcessorRig& rig, int v) { hostLoadWithOwnElement (rig, v, false); } },
    { "a host load of its own element only, on its thread", [] (ProcessorRig& rig, int v) { hostLoadWithOwnElement (rig, v, true); } },
    { "a host load of a value and its own element",
      [] (ProcessorRig& rig, int v) {
          hostLoadWithOwnElement (rig, v, false, [v] (juce::XmlElement& d) { setParamValue (d, ParamIds::masterGain, -3.0 * v); });
      } },
};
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

// A knob turned, then a chain A01 -> A02 -> A03 (or the song) played by PLAY, each entry
// a bar long enough for a capture, with the tick as in real time: the walk adds no step.
// An UNDO during it keeps its REDO a bar later and leaves the chain walking on from the
// entry that plays; after STOP, one UNDO takes the knob back.
TEST (UndoRedo, AChainOrASongWalkingIsNoStep)
{
    constexpr juce::int64 kBar = 4 * SongRenderRig::kPassage; // sixteen steps at 300 BPM: 0.8 s
    const std::pair<const char*, bool> walks[] = { { "chain", false }, { "song", true } };
    for (const auto& [name, song] : walks)
    {
        SCOPED_TRACE (name);
        SongRenderRig r;
        auto& rig = r.rig;
        auto& bank = rig.p.getPatterns();
        auto& undo = rig.p.getUndo();
        for (int p = 0; p < 3; ++p)
        {
            for (auto& t : bank.pattern (p).tracks)
                t.length = 16;
            bank.pattern (p).tracks[(size_t) p].steps[0].trig = 1;
            bank.markEdited (p);
        }
        bank.push(); // as the editing operations hand an edit over
        settle (rig);
        const float gainBefore = rig.get (ParamIds::masterGain);
        rig.set (ParamIds::masterGain, -7.0f);
        settle (rig);
        const int knobStep = undo.position();

        if (song)
            rig.p.getSong().setSongMode (true);
        else
            for (const int entry : { 1, 2 })
                bank.chainAdd (entry);
        rig.p.getTransport().local (true);
        std::vector<int> walked;
        const auto play = [&] (juce::int64 samples) {
            for (const int p : r.run (samples, kRealTimeTick).patterns)
                if (p >= 0 && (walked.empty() || walked.back() != p))
                    walked.push_back (p);
        };
        play (8 * kBar);
        EXPECT_GE (walked.size(), 8u) << "the walk played " << testing::PrintToString (walked);
        EXPECT_EQ (undo.position(), knobStep) << "the walk added steps";

        ASSERT_TRUE (undo.undo());
        EXPECT_EQ (rig.get (ParamIds::masterGain), gainBefore);
        play (2 * kBar);
        EXPECT_EQ (undo.position(), knobStep - 1);
        ASSERT_TRUE (undo.redo()) << "REDO was dropped a bar after the UNDO";
        EXPECT_EQ (rig.get (ParamIds::masterGain), -7.0f);
        play (3 * kBar);
        if (! song)
        {
            EXPECT_EQ (bank.chain(), (std::vector<int> { 0, 1, 2 }));
            EXPECT_GE (walked.size(), 4u) << testing::PrintToString (walked);
            for (size_t k = 1; k < walked.size(); ++k)
                EXPECT_EQ (walked[k], (walked[k - 1] + 1) % 3) << "passage " << k << " of " << testing::PrintToString (walked);
        }

        rig.p.getTransport().local (false);
        play (kBar);
        settle (rig);
        ASSERT_TRUE (undo.undo());
        EXPECT_EQ (rig.get (ParamIds::masterGain), gainBefore) << "one UNDO takes the knob back";
    }
}

// A05 chosen, A01 chosen, then the chain A01 -> A02 made (no step), stopped or
// playing, and UNDO: A05 is back, and the chain, whose entries no longer play,
// does not count: an edit then is a step that holds A05, and a Ctrl+click begins
// a new chain from A05. REDO instead brings A01
// back and with it the chain, which walks; the next edit's step holds A01.
TEST (UndoRedo, RedoBringsBackThePatternAndTheChainOfItsStep)
{
    constexpr int kA05 = 4;
    for (const bool playing : { false, true })
        for (const bool editAfterUndo : { false, true })
        {
            SCOPED_TRACE (testing::Message() << (playing ? "playing" : "stopped") << (editAfterUndo ? ", edit after UNDO" : ", REDO"));
            SongRenderRig r;
            auto& rig = r.rig;
            auto& bank = rig.p.getPatterns();
            auto& undo = rig.p.getUndo();
            for (const int p : { 0, 1, 2, kA05 })
            {
                for (auto& t : bank.pattern (p).tracks)
                    t.length = 4;
                bank.pattern (p).tracks[(size_t) p].steps[0].trig = 1;
                bank.markEdited (p);
            }
            bank.push();
            settle (rig);
            bank.select (kA05);
            settle (rig);
            bank.select (0);
            settle (rig);
            const int chosenA01 = undo.position();
            bank.chainAdd (1);
            if (playing)
                rig.p.getTransport().local (true);
            const auto play = [&r] (int passages) { return r.run (passages * SongRenderRig::kPassage, kRealTimeTick).patterns; };
            play (4);
            ASSERT_EQ (undo.position(), chosenA01) << "the chain made a step";
            const auto stepHolds = [&undo] { return undo.snapshots()[(size_t) undo.position()].current; };

            ASSERT_TRUE (undo.undo());
            EXPECT_EQ (bank.currentIndex(), kA05);
            if (playing)
            {
                EXPECT_EQ (play (2), (std::vector<int> { kA05 }));
            }
            if (editAfterUndo)
            {
                rig.set (ParamIds::masterGain, -7.0f);
                settle (rig);
                ASSERT_EQ (undo.position(), chosenA01) << "the edit is a step after A05's";
                EXPECT_EQ (stepHolds(), kA05) << "the step holds the pattern current";
                // The held chain no longer plays: a Ctrl+click begins a new one from A05.
                EXPECT_EQ (bank.chainAdd (2), "CHAIN A05 A03");
                rig.p.getTransport().local (true);
                const auto walked = play (4);
                EXPECT_GE (walked.size(), 4u) << testing::PrintToString (walked);
                for (size_t k = 0; k < walked.size(); ++k)
                    EXPECT_EQ (walked[k], k % 2 == 0 ? kA05 : 2) << testing::PrintToString (walked);
                continue;
            }

            ASSERT_TRUE (undo.redo());
            EXPECT_EQ (bank.currentIndex(), 0) << "REDO brings back the pattern of its step";
            EXPECT_EQ (bank.chain(), (std::vector<int> { 0, 1 }));
            rig.p.getTransport().local (true);
            const auto walked = play (6);
            EXPECT_GE (walked.size(), 6u) << testing::PrintToString (walked);
            for (size_t k = 0; k < walked.size(); ++k)
                EXPECT_EQ (walked[k], (int) (k % 2)) << "the chain walks from A01: " << testing::PrintToString (walked);
            rig.set (ParamIds::masterGain, -7.0f);
            settle (rig);
            ASSERT_EQ (undo.position(), chosenA01 + 1);
            EXPECT_EQ (stepHolds(), 0) << "the step holds the pattern chosen, the chain's first entry";
        }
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
            hostRestore (rig, state, hostThread);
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

// A host opens its project by restoring its document twice, then, before any edit, loads
// another state (a preset of its own): that load is a step. UNDO brings back the opened
// project with its preset's name, and nothing before it; REDO the other state. On the
// host's thread or the message thread, with ticks between the loads or none.
TEST (UndoRedo, AHostLoadAfterTheOpeningIsAStepBackToTheOpenedProject)
{
    juce::MemoryBlock opened, another;
    juce::File openedPreset, anotherPreset;
    {
        ProcessorRig maker;
        toggleStep (maker.p, 0, 0, 0);
        openedPreset = juce::File (maker.p.getPresetSaving().saveNamed ("opened"));
        maker.p.getStateInformation (opened);
        toggleStep (maker.p, 0, 1, 3);
        maker.set (ParamIds::masterGain, -6.0f);
        anotherPreset = juce::File (maker.p.getPresetSaving().saveNamed ("another"));
        maker.p.getStateInformation (another);
    }
    ASSERT_TRUE (openedPreset.existsAsFile() && anotherPreset.existsAsFile());
    const auto on = [] (ProcessorRig& rig, int track, int step) {
        return rig.p.getPatterns().pattern (0).tracks[(size_t) track].steps[(size_t) step].trig != 0;
    };
    for (const bool hostThread : { false, true })
        for (const bool ticks : { true, false })
        {
            SCOPED_TRACE (juce::String (hostThread ? "the host's thread" : "the message thread") + (ticks ? ", ticks" : ", no tick"));
            ProcessorRig rig;
            auto& undo = rig.p.getUndo();
            const auto load = [&] (const juce::MemoryBlock& state) {
                hostRestore (rig, state, hostThread);
                if (ticks)
                    settle (rig);
            };
            load (opened);
            load (opened);
            load (another);
            settle (rig);
            ASSERT_EQ (rig.p.getPresets().currentPreset(), anotherPreset);
            ASSERT_TRUE (on (rig, 1, 3));

            ASSERT_TRUE (undo.undo()) << "the opened project comes back";
            EXPECT_TRUE (on (rig, 0, 0));
            EXPECT_FALSE (on (rig, 1, 3));
            EXPECT_NE (rig.get (ParamIds::masterGain), -6.0f);
            EXPECT_EQ (rig.p.getPresets().currentPreset(), openedPreset) << "with its preset's name";
            EXPECT_FALSE (undo.modified()) << "the opened project is its preset's file";
            EXPECT_FALSE (undo.undo()) << "nothing before the opened project";

            ASSERT_TRUE (undo.redo());
            EXPECT_TRUE (on (rig, 1, 3));
            EXPECT_EQ (rig.get (ParamIds::masterGain), -6.0f);
            EXPECT_EQ (rig.p.getPresets().currentPreset(), anotherPreset);
        }
}

// A knob turned and captured, then a change of each kind a step puts back: UNDO gives the
// save from before the change byte for byte, REDO the save after it; after UNDO the same
// kind of change made again leaves nothing to REDO.
TEST (UndoRedo, UndoTakesBackExactlyTheLastEditWhateverItChanged)
{
    for (const auto& kind : kEditKinds)
    {
        SCOPED_TRACE (kind.name);
        ProcessorRig rig;
        auto& undo = rig.p.getUndo();
        rig.set (ParamIds::masterGain, -1.0f);
        settle (rig);
        const auto before = saveOf (rig.p);

        kind.edit (rig, 1);
        settle (rig);
        const auto after = saveOf (rig.p);
        ASSERT_TRUE (after != before) << "the change reached no save";

        ASSERT_TRUE (undo.undo());
        auto now = saveOf (rig.p);
        EXPECT_TRUE (now == before) << "UNDO " << firstDifference (now, before);
        ASSERT_TRUE (undo.redo());
        now = saveOf (rig.p);
        EXPECT_TRUE (now == after) << "REDO " << firstDifference (now, after);

        ASSERT_TRUE (undo.undo());
        kind.edit (rig, 2);
        settle (rig);
        const auto made = saveOf (rig.p);
        EXPECT_FALSE (undo.redo()) << "the change made after UNDO left the step it replaced";
        now = saveOf (rig.p);
        EXPECT_TRUE (now == made) << "REDO " << firstDifference (now, made);
    }
}
