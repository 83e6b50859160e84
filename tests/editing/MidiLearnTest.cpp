// MIDI learn on the message thread: binding caught notes and controllers, the
// command list, the queue without an editor, knob controllers and pickup.
#include "editing/MidiLearn.h"
#include "machines/ParamTreeHost.h"
#include "project/ProcessorHarness.h"

#include <gtest/gtest.h>

using namespace tarvo;

namespace
{
// MIDI learn with its parts but no processor. MidiLearn is given input and kit, so both are
// declared before it and built first. The callbacks capture this, so a rig must stay at its
// address; the tests hold it through a unique_ptr. The knobs array takes the place of real
// parameters: knobValue reads it and applyKnob writes it.
struct LearnRig
{
    Kit kit;
    MidiInput input { kit };
    juce::File folder = juce::File::getSpecialLocation (juce::File::userHomeDirectory).getChildFile ("presets");
    MidiLearn learn { input, kit, [this] { return folder; } };
    std::array<float, MidiLearn::kKnobs> knobs {};
    int mappingWrites = 0;

    LearnRig()
    {
        knobs.fill (0.5f);
        learn.mappingChanged = [this] { ++mappingWrites; };
        learn.targets.knobValue = [this] (int k, int, bool) { return knobs[(size_t) k]; };
        learn.targets.applyKnob = [this] (int k, float v) { knobs[(size_t) k] = v; };
    }

    // Puts a raw value from 0 to 127 in the knob's pending slot and applies it at once, so each
    // call acts as one tick.
    void controller (int knob, int value)
    {
        input.pendingKnobCc[(size_t) knob].store (value);
        learn.applyPendingKnobs();
    }
};

// Keeps the commands and gestures in the order they arrive, so a test can check both what came
// through and how often.
struct Recorder : MidiCommandExecutor
{
    std::vector<std::pair<juce::String, MidiGesture>> commands;
    void midiCommand (const juce::String& c, MidiGesture g, int) override { commands.push_back ({ c, g }); }
    void midiKnob (int, float) override {}
};
} // namespace

TEST (MidiLearn, LearningReplacesTheCommandsLinks)
{
    const auto rig = std::make_unique<LearnRig>();
    auto& learn = rig->learn;
    // Note 40 and controller 74 get other owners first, so that learning them has something to
    // take away.
    rig->input.reloadNote.store (40);
    rig->input.knobCc[2].store (74);
    learn.armLearning ("play", {});
    EXPECT_EQ (learn.armedCommand(), "play");
    EXPECT_EQ (learn.messages().texts[3], "PLAY");
    // "play" is the first command registered, so its index is 0 and the event is 0 * 256 + 40 =
    // 40, a note because 128 is not added.
    rig->input.learnedEvent.store (0 * 256 + 40);
    learn.serviceLearned();
    EXPECT_EQ (learn.linkText ("play"), "NOTE 40");
    EXPECT_EQ (rig->input.reloadNote.load(), -1) << "the note stops reloading";

    rig->input.learnedEvent.store (0 * 256 + 128 + 74);
    learn.serviceLearned();
    EXPECT_EQ (learn.linkText ("play"), "CC 74");
    EXPECT_EQ (rig->input.noteCommand[40].load(), -1) << "the earlier link is gone";
    EXPECT_EQ (rig->input.knobCc[2].load(), -1) << "the knob leaves the controller";
    EXPECT_EQ (learn.messages().texts[2], "PLAY = CC 74");
    EXPECT_EQ (learn.learnMessages(), 2);
    EXPECT_EQ (rig->mappingWrites, 2);

    // 5 * 256 + 1 names command 5 with note 1, but "play" at index 0 is the one registered
    // command, so index 5 has no name to bind.
    rig->input.learnedEvent.store (5 * 256 + 1);
    learn.serviceLearned();
    EXPECT_EQ (rig->input.noteCommand[1].load(), -1) << "an unregistered command binds nothing";

    learn.forget ("play");
    EXPECT_EQ (learn.linkText ("play"), "");
}

TEST (MidiLearn, The257thCommandCannotBeLearned)
{
    const auto rig = std::make_unique<LearnRig>();
    // Indices are handed out from 0 in the order of the requests. The check on each one proves
    // that the table is exactly full before the next name is tried.
    for (int i = 0; i < MidiCommandNames::kMaxCommands; ++i)
        ASSERT_EQ (rig->learn.commandIndex ("c" + juce::String (i)), i);
    rig->learn.armLearning ("c256", {});
    EXPECT_EQ (rig->input.learnArmed.load(), -1);
    EXPECT_EQ (rig->learn.commandIndex ("c256"), -1);
    // learnArmed holds the index of the armed command, here 255, the last slot. A full table
    // refuses new names but still finds those it has.
    rig->learn.armLearning ("c255", {});
    EXPECT_EQ (rig->input.learnArmed.load(), 255) << "a registered command still arms";
}

TEST (MidiLearn, ArmingDisarmsOtherLearningAndLearnModeOffDisarms)
{
    const auto rig = std::make_unique<LearnRig>();
    // Each of the other ways of learning is switched on first, because the next caught event must
    // go to the armed command and nowhere else. Off is -1 for the knob and the pad, 0 for the
    // flags and false for the base.
    rig->input.knobCcLearn.store (2);
    rig->input.padNoteLearn.store (3);
    rig->input.learnFlags.store (1);
    rig->input.padBaseLearn.store (true);
    rig->learn.armLearning ("stop", "STOP!");
    EXPECT_EQ (rig->input.knobCcLearn.load(), -1);
    EXPECT_EQ (rig->input.padNoteLearn.load(), -1);
    EXPECT_EQ (rig->input.learnFlags.load(), 0);
    EXPECT_FALSE (rig->input.padBaseLearn.load());
    EXPECT_EQ (rig->learn.messages().texts[3], "STOP!");
    rig->learn.setLearnMode (true);
    rig->learn.setLearnMode (false);
    EXPECT_EQ (rig->input.learnArmed.load(), -1);
}

TEST (MidiLearn, QueuedCommandsGoToTheEditorElseOnlyLevelAndMasterAct)
{
    const auto rig = std::make_unique<LearnRig>();
    const auto hostOwned = std::make_unique<ParamTreeHost>();
    auto& host = *hostOwned;
    // "master" is the one command with a parameter here. For "play" the callback returns nullptr,
    // so without an editor its press has nothing to act on.
    rig->learn.targets.continuousParameter = [&host] (const juce::String& c) -> juce::RangedAudioParameter* {
        return c == "master" ? host.tree.getParameter (ParamIds::masterGain) : nullptr;
    };
    auto& master = *host.tree.getParameter (ParamIds::masterGain);
    // Pickup is off so that the jump to 127 is applied whatever the gain was before.
    rig->learn.setPickupActive (false);
    rig->input.ccCommand[10].store (rig->learn.commandIndex ("master"));
    rig->input.noteCommand[36].store (rig->learn.commandIndex ("play"));
    struct Silent : LivePlayer
    {
        void playKeyboardNote (int, float, int) noexcept override {}
        void playPadNote (int, float, int) noexcept override {}
    } player;
    // 0x90 is a note-on and 0xb0 a control change, both on channel 1. Controller 10 at 127 is the
    // top of its range, hence the expected 1.0.
    const juce::uint8 press[] = { 0x90, 36, 100 }, knob[] = { 0xb0, 10, 127 };
    rig->input.route (press, 3, 0, player);
    rig->input.route (knob, 3, 0, player);
    rig->learn.serviceEvents();
    EXPECT_FLOAT_EQ (master.getValue(), 1.0f) << "master moves without an editor; the press is dropped";

    Recorder editor;
    // The first press was serviced before the editor was set. The count of exactly one below shows
    // that it was dropped, not kept for an editor that comes later.
    rig->learn.setExecutor (&editor);
    rig->input.route (press, 3, 0, player);
    rig->learn.serviceEvents();
    ASSERT_EQ (editor.commands.size(), 1u);
    EXPECT_EQ (editor.commands[0].first, "play");
    EXPECT_EQ (editor.commands[0].second, MidiGesture::press);
}

TEST (MidiLearn, PickupShowsTheGapAndCatches)
{
    const auto rig = std::make_unique<LearnRig>();
    auto& learn = rig->learn;
    rig->input.knobCc[0].store (1);
    EXPECT_FALSE (learn.knobMayAct (0, 0.1f));
    // Both numbers are on the 0 to 127 scale: 0.1 * 127 = 12.7 is shown as 13, and the knob's 0.5
    // * 127 = 63.5 as 64.
    EXPECT_EQ (learn.messages().texts[0], "A 13>64");
    EXPECT_EQ (learn.messages().texts[1], "A 13>64");
    EXPECT_EQ (learn.messages().pickupCount, 1);
    // The gap is 0.5 - 0.48 = 0.02, just under 3/127, which is about 0.0236.
    EXPECT_TRUE (learn.knobMayAct (0, 0.48f)) << "within 3/127";
    rig->knobs[0] = 0.48f;
    // knobActed comes after the new value is in place, so that 0.48 is what the knob is known to
    // have been left at. The next move may then jump to 0.9.
    learn.knobActed (0);
    EXPECT_TRUE (learn.knobMayAct (0, 0.9f)) << "once caught, a jump moves the knob";

    rig->knobs[0] = 0.2f; // moved by the mouse
    // The knob no longer stands where the controller left it, so the catch is lost, and 0.9 is 0.7
    // away from the target.
    EXPECT_FALSE (learn.knobMayAct (0, 0.9f)) << "tested again from the beginning";
    // 0.1 is still further than 3/127 from 0.2, but the step from 0.9 to 0.1 passes over the
    // target, and that catches too.
    EXPECT_TRUE (learn.knobMayAct (0, 0.1f)) << "crossing the target catches";

    rig->input.knobCc[0].store (2);
    EXPECT_FALSE (learn.knobMayAct (0, 0.9f)) << "another controller starts again";
    learn.setPickupActive (false);
    EXPECT_TRUE (learn.knobMayAct (0, 0.9f));
}

TEST (MidiLearn, KnobControllersApplyTheLastValueOfATick)
{
    const auto rig = std::make_unique<LearnRig>();
    rig->input.knobCc[1].store (20);
    rig->knobs[1] = 64.0f / 127.0f;
    // This value is overwritten by 63 before anything is applied. 63 is one step from the knob's
    // 64, near enough to be caught, while 10 would be 54 steps away.
    rig->input.pendingKnobCc[1].store (10);
    rig->controller (1, 63);
    EXPECT_FLOAT_EQ (rig->knobs[1], 63.0f / 127.0f);
    rig->controller (1, 127);
    EXPECT_FLOAT_EQ (rig->knobs[1], 1.0f);
    rig->controller (1, 0);
    EXPECT_FLOAT_EQ (rig->knobs[1], 0.0f) << "a caught knob follows";
}

TEST (MidiLearn, ThreeReloadNotesInOneTickReloadOnce)
{
    tarvo::test::ProcessorRig rig;
    // A reload needs a saved preset to go back to, so the test stops here if saving fails.
    ASSERT_TRUE (rig.p.getPresetSaving().saveNamed ("Kit").isNotEmpty());
    rig.p.getMidiInput().reloadNote.store (50);
    juce::MidiBuffer midi;
    // The notes fall on samples 0, 10 and 20 of one block, so they are all waiting when the tick
    // comes.
    for (int i = 0; i < 3; ++i)
        midi.addEvent (juce::MidiMessage::noteOn (1, 50, (juce::uint8) 90), i * 10);
    rig.block (tarvo::test::ProcessorRig::kBlock, midi);
    rig.p.messageThreadWork();
    // The second tick would bring out a reload still waiting after the first.
    rig.p.messageThreadWork();
    EXPECT_EQ (rig.p.getPresetLoading().reloads(), 1);
}

// One state naming 256 commands used to disable learning for the instance's life.
TEST (MidiLearn, AStateLoadFreesCommandsNoLinkUses)
{
    tarvo::test::ProcessorRig rig;
    auto& learn = rig.p.getMidiLearn();
    learn.armLearning ("play", "PLAY");
    rig.p.getMidiInput().learnedEvent.store (learn.commandIndex ("play") * 256 + 60);
    learn.serviceLearned();
    rig.p.getMidiInput().learnArmed.store (-1); // as the audio thread takes it
    // The loop ends on the command count and not on i, because "play" already takes a slot.
    for (int i = 0; learn.commandCount() < MidiCommandNames::kMaxCommands; ++i)
        learn.commandIndex ("c" + juce::String (i));
    learn.armLearning ("stop", "STOP");
    EXPECT_EQ (rig.p.getMidiInput().learnArmed.load(), -1);
    EXPECT_EQ (learn.messages().texts[2], "CANNOT LEARN STOP: ALL 256 MIDI COMMANDS ARE IN USE");

    juce::MemoryBlock linked;
    rig.p.getStateInformation (linked);
    // The state goes back into the same processor. Loading it frees the filler names, which no
    // link uses, while "play" keeps its slot through its link to note 60.
    rig.p.setStateInformation (linked.getData(), (int) linked.getSize());
    EXPECT_EQ (learn.linkText ("play"), "NOTE 60") << "a name in use stays";
    learn.armLearning ("stop", "STOP");
    ASSERT_GE (rig.p.getMidiInput().learnArmed.load(), 0);
    EXPECT_EQ (learn.armedCommand(), "stop");
}

// A preset load or undo step puts back links taken before the state freed their names.
TEST (MidiLearn, PutBackLinksFindTheirCommandsAgain)
{
    const auto rig = std::make_unique<LearnRig>();
    auto& learn = rig->learn;
    for (int i = 0; i < MidiCommandNames::kMaxCommands; ++i)
        learn.commandIndex ("old" + juce::String (i));
    // The table is full, but "old7" is already in it, so this returns its existing index and
    // registers nothing.
    const int play = learn.commandIndex ("old7");
    // The second map is the one that differs from the current links: note 60 now carries "old7".
    // The controller links are passed unchanged.
    learn.storeLinks (learn.noteLinks(), [&] {
        auto notes = learn.noteLinks();
        notes[60] = play;
        return notes;
    }(), learn.ccLinks(), learn.ccLinks());
    // The copy is taken before the links are cleared. Once they are gone, no link protects "old7",
    // and the new names can take over its slot.
    const auto held = learn.table();
    learn.clearLinks();
    for (int i = 0; i < 20; ++i)
        learn.commandIndex ("new" + juce::String (i));
    EXPECT_NE (learn.commandName (play), "old7") << "its slot was freed and reused";
    learn.putTable (held);
    // The link is checked by name and not against play, since "old7" may come back under another
    // index once its old slot is taken.
    EXPECT_EQ (learn.commandName (learn.noteLinks()[60]), "old7");
}
