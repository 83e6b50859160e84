// Machine changes through the swap pass (tick or worker thread), the worker's
// start and stop, and the undo capture of the 25 ms tick.
#include "project/ProcessorHarness.h"
#include "machines/MachineRegistry.h"

#include <gtest/gtest.h>

#include <thread>

using namespace tarvo;
using namespace tarvo::test;

namespace
{
// The track's eight machine parameters hold the machine's defaults, zeros past its count.
void expectDefaults (ProcessorRig& rig, int track, int machine)
{
    const auto& layout = MachineRegistry::get (machine).layout;
    // All eight parameters are checked, not just the machine's own, so a value left behind by the
    // machine before shows up past the new one's count.
    for (int k = 0; k < 8; ++k)
        EXPECT_FLOAT_EQ (rig.get (ParamIds::machineParam (track, k)), k < layout.count ? layout.specs[k].defaultValue : 0.0f)
            << "p" << k + 1;
}
} // namespace

TEST (ProcessorWorker, SelectedMachineReachesTheVoiceAfterOneTickWithItsDefaults)
{
    ProcessorRig rig;
    const int tom = MachineRegistry::indexOfId ("an_tom");
    ASSERT_LT (MachineRegistry::get (tom).layout.count, 8);
    // The 0.9 must be gone after the swap, replaced by the tom's default if it has a seventh
    // parameter and by zero if not.
    rig.set (ParamIds::machineParam (3, 6), 0.9f);

    rig.p.getMachines().select (3, tom);
    // The request reads back at once. The voice lags behind it by two steps: a pass that hands the
    // machine over and a block that takes it.
    EXPECT_EQ (rig.p.getMachines().requested (3), tom);
    rig.block();
    EXPECT_EQ (rig.p.getKit().voice (3).getMachineId(), 0) << "nothing reaches the voice before the pass";

    // This rig is built without the running worker, so the tick makes the pass, and the block
    // after it lets the voice take the result.
    rig.p.tick();
    rig.block();
    EXPECT_EQ (rig.p.getKit().voice (3).getMachineId(), tom);
    expectDefaults (rig, 3, tom);
    EXPECT_FALSE (rig.p.getMachines().defaultsPending (3));
}

TEST (ProcessorWorker, WorkerThreadPassesBringTheMachineWithoutATick)
{
    ProcessorRig rig (true);
    ASSERT_TRUE (rig.p.getWorker().isRunning());
    const int snare = MachineRegistry::indexOfId ("an_snare");
    rig.p.getMachines().select (9, snare);

    // The five seconds only bound the wait: a worker that never delivers fails the check below
    // instead of hanging the test.
    const auto deadline = juce::Time::getMillisecondCounter() + 5000;
    while (rig.p.getKit().voice (9).getMachineId() != snare && juce::Time::getMillisecondCounter() < deadline)
    {
        // Blocks have to keep running, since the voice changes machine only inside one. The sleep
        // leaves the worker time to make its pass.
        rig.block();
        std::this_thread::sleep_for (std::chrono::milliseconds (1));
    }
    EXPECT_EQ (rig.p.getKit().voice (9).getMachineId(), snare);
    rig.p.releaseResources();
    expectDefaults (rig, 9, snare);
}

// A second choice after the first was handed over, before any block took it:
// the next block plays the second, with its defaults, the playing machine too.
TEST (ProcessorWorker, AChoiceNoBlockHeardGivesWayToTheNextWithItsDefaults)
{
    const int tom = MachineRegistry::indexOfId ("an_tom");
    for (const bool back : { false, true })
    {
        SCOPED_TRACE (back ? "back to the playing machine" : "another machine");
        ProcessorRig rig;
        const int playing = rig.p.getKit().voice (3).getMachineId();
        // Going back asks for what the voice still plays. Comparing the request with the voice
        // alone would find nothing to do and leave the tom waiting for the next block.
        const int want = back ? playing : MachineRegistry::indexOfId ("an_snare");
        ASSERT_NE (tom, playing);
        rig.p.getMachines().select (3, tom);
        rig.tick();
        // Set between the two choices, so the second has to write its defaults over an edit made
        // after the first.
        rig.set (ParamIds::machineParam (3, 6), 0.9f);
        rig.p.getMachines().select (3, want);
        rig.tick();
        rig.block();
        EXPECT_EQ (rig.p.getKit().voice (3).getMachineId(), want);
        expectDefaults (rig, 3, want);
        EXPECT_FALSE (rig.p.getMachines().defaultsPending (3));
    }
}

TEST (ProcessorWorker, SelectMachineWritesTheChoiceParameters)
{
    struct Case
    {
        int id;
        float machine;
        float ext;
    };
    // Id 11 goes into "machine" itself. From 12 on the id plus one goes into "machine_ext", so 12
    // is stored as 13 and a zero there means it is not in use. Id 500 is held to the last one, 65,
    // and stored as 66.
    for (const auto& c : { Case { 11, 11, 0 }, Case { 12, 0, 13 }, Case { 65, 0, 66 }, Case { 500, 0, 66 } })
    {
        ProcessorRig rig;
        rig.p.getMachines().select (1, c.id);
        EXPECT_EQ (rig.get (ParamIds::machine (1)), c.machine) << c.id;
        EXPECT_EQ (rig.get (ParamIds::machineExt (1)), c.ext) << c.id;
        // No tick has run, so the defaults are still waiting to be written.
        EXPECT_TRUE (rig.p.getMachines().defaultsPending (1));
    }
}

TEST (ProcessorWorker, SelectingTheMachineAlreadyRequestedChangesNothing)
{
    ProcessorRig rig;
    rig.p.getMachines().select (0, 0);
    EXPECT_FALSE (rig.p.getMachines().defaultsPending (0));

    // A reserved slot chosen through "machine_ext": the parameters are rewritten, without defaults.
    rig.set (ParamIds::machine (0), 4);
    rig.set (ParamIds::machineExt (0), 90);
    ASSERT_TRUE (rig.p.getMachines().slotIsReserved (0));
    // "machine" already holds 4, yet "machine_ext" must be put back to 0, or the slot would stay
    // reserved. The machine asked for does not change, so edited parameters must not be
    // overwritten with defaults.
    rig.p.getMachines().select (0, 4);
    EXPECT_EQ (rig.get (ParamIds::machineExt (0)), 0.0f);
    EXPECT_FALSE (rig.p.getMachines().slotIsReserved (0));
    EXPECT_FALSE (rig.p.getMachines().defaultsPending (0));
}

TEST (ProcessorWorker, PauseStopsARunningWorkerAndRestartsIt)
{
    ProcessorRig rig (true);
    {
        // The pause lasts as long as the object: its constructor stops the worker and its
        // destructor starts it again, hence the inner braces.
        const tarvo::MachineWorker::Pause pause (rig.p.getWorker());
        EXPECT_FALSE (rig.p.getWorker().isRunning());
    }
    EXPECT_TRUE (rig.p.getWorker().isRunning());
    // With the worker already stopped, the second pause finds nothing to stop, and its end must
    // not start a thread that was switched off.
    rig.p.getWorker().setAutoService (false);
    {
        const tarvo::MachineWorker::Pause pause (rig.p.getWorker());
    }
    EXPECT_FALSE (rig.p.getWorker().isRunning()) << "a pause restarts only what it stopped";
}

TEST (ProcessorWorker, UndoSnapshotFollowsTheLastEditBy400Milliseconds)
{
    ProcessorRig rig;
    ASSERT_EQ (rig.p.getUndo().snapshots().size(), 1u);

    // An edit every 100 ms (4 ticks) never lets the state settle.
    for (int tick = 0; tick < 80; ++tick)
    {
        // Each edit writes a value not used before, from -1.0 on tick 0 to -8.6 on tick 76, so no
        // edit returns to an earlier state.
        if (tick % 4 == 0)
            rig.set (ParamIds::masterGain, -1.0f - (float) tick * 0.1f);
        rig.tick();
    }
    EXPECT_EQ (rig.p.getUndo().snapshots().size(), 1u);
    // The change is known although no snapshot holds it yet: noticing an edit and capturing it are
    // separate steps.
    EXPECT_TRUE (rig.p.getUndo().modified());

    // The last edit was seen on tick 76: ticks 77..79 were quiet, 12 more make 15.
    for (int tick = 0; tick < 12; ++tick)
        rig.tick();
    EXPECT_EQ (rig.p.getUndo().snapshots().size(), 1u);
    rig.tick(); // the 16th quiet tick, 400 ms after the change was seen
    EXPECT_EQ (rig.p.getUndo().snapshots().size(), 2u);
    EXPECT_FALSE (rig.p.getUndo().captureWaits());
    EXPECT_EQ (rig.p.getUndo().lastSnapshotHash(), rig.p.getUndo().editHash());

    // Forty ticks are a full second, well past the 16 that trigger a capture, so a snapshot
    // repeated without a change would show here.
    for (int tick = 0; tick < 40; ++tick)
        rig.tick();
    EXPECT_EQ (rig.p.getUndo().snapshots().size(), 2u) << "nothing changed since";
}

// The worker keeps its 1 ms cadence only while a pass leaves work for the next one;
// choosing a machine wakes it.
TEST (ProcessorWorker, WorkIsLeftOnlyForARetiredPairOrPatternOrASwapStillToMake)
{
    constexpr int kShortBlock = 16; // a pair fades out over several of these
    ProcessorRig rig;
    auto& machines = rig.p.getMachines();
    const auto& voice = rig.p.getKit().voice (3);
    int asked = 0;
    // Counts the wake-ups in place of waking a thread. The passes are made by hand below, so
    // workLeft() can be read between any two steps.
    machines.swapAsked = [&asked] { ++asked; };
    const auto blocksUntilRetired = [&]
    {
        // Stops at the first block that leaves a retired pair. The bound of 1000 blocks, 16000
        // samples, turns a fade that never ends into a failure.
        for (int b = 0; b < 1000 && ! voice.hasRetired(); ++b)
            rig.block (kShortBlock);
        return voice.hasRetired();
    };
    machines.servicePass();
    EXPECT_FALSE (machines.workLeft()) << "a new instance after a pass";

    machines.select (3, MachineRegistry::indexOfId ("an_tom"));
    EXPECT_EQ (asked, 1) << "a chosen machine wakes the worker";
    EXPECT_TRUE (machines.workLeft()) << "the swap is still to make";
    machines.servicePass();
    EXPECT_FALSE (machines.workLeft()) << "the pair handed over waits for the audio thread";
    ASSERT_TRUE (blocksUntilRetired());
    EXPECT_TRUE (machines.workLeft()) << "the old pair retired";
    // The pass collects the retired pair, and with it goes the only reason for another pass.
    machines.servicePass();
    EXPECT_FALSE (machines.workLeft());

    rig.p.getPatterns().select (5);
    rig.block();
    EXPECT_TRUE (machines.workLeft()) << "the pattern copy that stopped playing retired";
    machines.servicePass();
    EXPECT_FALSE (machines.workLeft());

    juce::MidiBuffer hit;
    // The tom has to be sounding when it is replaced, so that its fade is still under way when the
    // next choice arrives.
    hit.addEvent (juce::MidiMessage::noteOn (1, rig.p.getKit().noteOfSlot (3), (juce::uint8) 127), 0);
    rig.block (kShortBlock, hit);
    machines.select (3, MachineRegistry::indexOfId ("an_snare"));
    machines.servicePass();
    // One short block only: it starts the change to the snare without finishing the tom's fade.
    rig.block (kShortBlock); // the sounding tom fades out
    machines.select (3, MachineRegistry::indexOfId ("an_kick"));
    machines.servicePass();
    EXPECT_FALSE (machines.workLeft()) << "the kick is handed over while the tom still fades out";
    ASSERT_TRUE (blocksUntilRetired());
    EXPECT_TRUE (machines.workLeft()) << "a replaced pair retired";
    // Two replacements are under way, so one pass may not collect everything. Passes and blocks
    // alternate until nothing is left, since pairs retire in blocks and are collected in passes.
    for (int b = 0; b < 1000 && machines.workLeft(); ++b)
    {
        machines.servicePass();
        rig.block (kShortBlock);
    }
    EXPECT_FALSE (machines.workLeft()) << "both fades ended and their pairs were collected";
    EXPECT_EQ (voice.machineAsked(), MachineRegistry::indexOfId ("an_kick"));

    machines.forceRebuild (3);
    // Three machine choices and this rebuild make four. The pattern change and the passes in
    // between did not count.
    EXPECT_EQ (asked, 4) << "a rebuild asked for wakes the worker too";
}
