// The block path of the whole processor through what happens between blocks:
// pattern hand-overs, SEQ and JUMP changes, machine swaps with their service
// pass, notified automation, a take being recorded, the sends on, and MIDI
// input in every routing: pads, learned notes and controllers, each kind of
// learning armed, the pad-base and keyboard modes, the mute window and live
// recording. What happens between blocks runs uncounted; every block never
// touches the heap, takes a lock or waits.
#include "project/ProcessorHarness.h"
#include "machines/MachineRegistry.h"
#include "support/AllocationCounter.h"
#include "tests/project/LoadBlocks.h"
#include "tests/project/SongRenderRig.h"

#include <gtest/gtest.h>

#include <chrono>
#include <mutex>
#include <thread>

using namespace tarvo;
using namespace tarvo::test;

namespace
{
constexpr int kBlocks = 400;
constexpr int kRecorderTrack = 0;

seq::Pattern busyPattern (int every)
{
    seq::Pattern pattern;
    for (auto& track : pattern.tracks)
        for (int s = 0; s < 16; s += every)
        {
            track.steps[s].trig = 1;
            track.steps[s].ratchet = s % 8 == 0 ? 2 : 1;
        }
    return pattern;
}

// What the message thread does between two blocks, one kind per block in turn.
struct BetweenBlocks
{
    ProcessorRig& rig;
    std::vector<int> machines;
    int nextMachine = 0;

    void operator() (int block)
    {
        auto& p = rig.p;
        switch (block % 6)
        {
            case 0: p.getPatterns().pattern (0) = busyPattern (1 + block % 3); p.getPatterns().push(); break;
            case 1: p.getPatterns().setMode (block % 12 == 1 ? PatternBank::SEQ : PatternBank::JUMP); p.getPatterns().select (block % 4); break;
            case 2: swapMachine(); break;
            case 3: p.getLive().requestTrigger (kRecorderTrack, LiveRequests::Source::editor); break;
            default: break;
        }
        p.serviceMachineChanges();
    }

    void swapMachine()
    {
        const int track = 2 + nextMachine % 13;
        rig.p.getMachines().select (track, machines[(size_t) nextMachine % machines.size()]);
        ++nextMachine;
    }
};

// The MIDI of one block and the switches it meets, one scene per block in turn,
// set up between blocks as the user interface and the timer do.
struct MidiScenes
{
    static constexpr int kScenes = 9;
    static constexpr int kLinkedNote = 70;
    static constexpr int kLinkedCc = 20;
    static constexpr int kKnobCc = 74;
    static constexpr int kPadBase = 84;

    ProcessorRig& rig;
    juce::MidiBuffer midi;

    void operator() (int block)
    {
        auto& in = rig.p.getMidiInput();
        auto& learn = rig.p.getMidiLearn();
        auto& live = rig.p.getLive();
        in.padBaseMode.store (false);
        in.keyMode.store (false);
        in.muteWindowOpen.store (false);
        live.recordOn.store (false);
        midi.clear();
        const int scene = block % kScenes;
        switch (scene)
        {
            case 0: learn.armLearning ("step5", {}); add (on (kLinkedNote)); break;
            case 1: learn.armLearning ("data3", {}); add (cc (kLinkedCc, 90)); break;
            case 2: in.knobCcLearn.store (scene % MidiInput::kKnobs); add (cc (kKnobCc, 10)); break;
            case 3: in.padNoteLearn.store (5); add (on (53)); break;
            case 4: in.padBaseLearn.store (true); add (on (kPadBase)); break;
            case 5: in.padBaseMode.store (true); in.padsSelectPatterns.store (block % 2 == 0); add (on (kPadBase + 3)); break;
            case 6: in.keyMode.store (true); live.selectedTrack.store (block % 16); live.recordOn.store (true); add (on (62)); break;
            case 7: in.muteWindowOpen.store (true); add (on (38)); break;
            default: in.learnFlags.store (1); add (on (30)); add (on (30)); live.recordOn.store (true); break; // the reload note, learned and played
        }
        // Every block: pads, the learned note and controllers, the knob controller, other messages.
        add (on (36 + block % 16));
        add (on (kLinkedNote));
        add (juce::MidiMessage::noteOff (1, kLinkedNote));
        add (cc (kLinkedCc, block % 128));
        add (cc (kKnobCc, (block * 7) % 128));
        add (juce::MidiMessage::pitchWheel (1, 8192 + block));
        add (juce::MidiMessage::programChange (1, block % 128));
        add (juce::MidiMessage::createSysExMessage ("\x01\x02\x03\x04", 4));
    }

    static juce::MidiMessage on (int note) { return juce::MidiMessage::noteOn (1, note, (juce::uint8) 100); }
    static juce::MidiMessage cc (int n, int v) { return juce::MidiMessage::controllerEvent (1, n, v); }
    void add (const juce::MidiMessage& m) { midi.addEvent (m, 8 + midi.getNumEvents() * 37); }
};

// Automation of chain and machine knobs, notifying the host as an editor does.
void automate (ProcessorRig& rig, int block)
{
    const float x = (float) (block % 10) / 10.0f;
    const int track = block % 16;
    for (const auto& id : { ParamIds::cutoff (track), ParamIds::drive (track), ParamIds::pan (track),
                            ParamIds::machineParam (track, block % 8), ParamIds::delaySend (track) })
        rig.param (id).setValueNotifyingHost (x);
}
} // namespace

// The counter itself sees a lock of each kind the code uses, and a sleep.
TEST (ProcessorAllocation, TheCounterSeesLocksAndWaits)
{
    std::mutex plain;
    std::recursive_mutex recursive;
    juce::CriticalSection section;
    armAllocationCounter();
    {
        const std::lock_guard<std::mutex> a (plain);
        const std::lock_guard<std::recursive_mutex> b (recursive);
        const juce::ScopedLock c (section);
    }
    std::this_thread::sleep_for (std::chrono::microseconds (1));
    EXPECT_EQ (disarmAllocationCounter().locks, 4);
}

TEST (ProcessorAllocation, BlocksThroughPatternMachineAutomationTakeAndMidiChangesNeverTouchTheHeap)
{
    ProcessorRig rig;
    rig.p.getMachines().select (kRecorderTrack, MachineRegistry::indexOfId ("rm_rec"));
    rig.p.tick();
    rig.set (ParamIds::machineParam (kRecorderTrack, 6), 1.0f / 32.0f);
    rig.p.getLive().fxOn.store (true);
    for (int t = 0; t < 16; ++t)
    {
        rig.set (ParamIds::delaySend (t), 40.0f);
        rig.set (ParamIds::reverbSend (t), 50.0f);
    }
    rig.play (busyPattern (1));

    rig.p.getMidiLearn().setKnobCc (1, MidiScenes::kKnobCc);
    BetweenBlocks between { rig, {} };
    MidiScenes scenes { rig, {} };
    for (int i = 0; i < MachineRegistry::count(); ++i)
        if (MachineRegistry::get (i).factory != nullptr && ! MachineRegistry::isService (i))
            between.machines.push_back (i);

    juce::AudioBuffer<float> buffer (std::max (rig.p.getTotalNumInputChannels(), rig.p.getTotalNumOutputChannels()), ProcessorRig::kBlock);
    AllocationCounts counted;
    for (int b = 0; b < kBlocks; ++b)
    {
        between (b);
        scenes (b);
        buffer.clear();
        const bool count = b >= 6; // one round of every kind first: its first block may warm a path
        automate (rig, b);
        if (count)
            armAllocationCounter();
        rig.p.processBlock (buffer, scenes.midi);
        if (count)
        {
            const auto c = disarmAllocationCounter();
            counted.allocations += c.allocations;
            counted.frees += c.frees;
            counted.locks += c.locks;
        }
        ASSERT_TRUE (std::isfinite (buffer.getMagnitude (0, ProcessorRig::kBlock))) << "block " << b;
    }

    EXPECT_EQ (counted.allocations, 0);
    EXPECT_EQ (counted.frees, 0);
    EXPECT_EQ (counted.locks, 0);
    EXPECT_GT (between.nextMachine, 40) << "machines were swapped";
    EXPECT_GT (rig.p.getKit().voice (kRecorderTrack).getTriggerCount(), 10);
    // What the MIDI did, taken up by the ticks between blocks.
    auto& in = rig.p.getMidiInput();
    EXPECT_EQ (rig.p.getMidiLearn().linkText ("step5"), "NOTE " + juce::String (MidiScenes::kLinkedNote));
    EXPECT_EQ (rig.p.getMidiLearn().linkText ("data3"), "CC " + juce::String (MidiScenes::kLinkedCc));
    EXPECT_EQ (in.knobCc[2].load(), MidiScenes::kKnobCc);
    EXPECT_EQ (in.padBase.load(), MidiScenes::kPadBase);
    EXPECT_EQ (in.reloadNote.load(), 30);
    EXPECT_EQ (rig.p.getKit().noteOfSlot (5), 53);
}

namespace
{
// One block through processBlock, its heap use, locks and waits added to `counted`.
void countedBlock (TarvoAudioProcessor& p, juce::AudioBuffer<float>& buffer, juce::MidiBuffer& midi, AllocationCounts& counted)
{
    buffer.clear();
    armAllocationCounter();
    p.processBlock (buffer, midi);
    const auto c = disarmAllocationCounter();
    counted.allocations += c.allocations;
    counted.frees += c.frees;
    counted.locks += c.locks;
}
} // namespace

// The song walked on the audio thread: passage ends, the host jumping into the
// song and past its end, blocks longer than the buffers, and plans handed over
// after pattern edits.
TEST (ProcessorAllocation, TheSongOnEitherTransportNeverTouchesTheHeap)
{
    constexpr int kLongBlock = AudioBlock::kMinBuffer + 1;
    for (const auto clock : { SongRenderRig::Clock::host, SongRenderRig::Clock::own })
    {
        SongRenderRig song;
        auto& p = song.rig.p;
        song.start (clock);
        juce::AudioBuffer<float> buffer (std::max (p.getTotalNumInputChannels(), p.getTotalNumOutputChannels()), kLongBlock);
        juce::MidiBuffer midi;
        AllocationCounts counted;
        for (int b = 0; b < 300; ++b)
        {
            if (b % 40 == 20)
            {
                p.getPatterns().pattern (b % 2).tracks[5].steps[b % 4].trig = 1; // an edit: a new plan
                p.getPatterns().markEdited (b % 2);
                song.rig.tick();
            }
            if (b == 120)
                song.host.samples = 3 * SongRenderRig::kPassage + 100; // the host jumps into row 4
            if (b == 200)
                song.host.samples = 40 * SongRenderRig::kPassage; // and past the song's end
            const int n = b % 25 == 0 ? kLongBlock : ProcessorRig::kBlock;
            buffer.setSize (buffer.getNumChannels(), n, false, false, true);
            countedBlock (p, buffer, midi, counted);
            song.host.samples += n;
        }
        EXPECT_EQ (counted.allocations, 0);
        EXPECT_EQ (counted.frees, 0);
        EXPECT_EQ (counted.locks, 0);
        EXPECT_GT (p.getKit().voice (0).getTriggerCount() + p.getKit().voice (1).getTriggerCount(), 8);
    }
}

// The chain walked on the audio thread and handed over again after edits, then
// songs replaced while the host plays them (each placing the passage of the
// host position anew), with row tempos taking over inside blocks.
TEST (ProcessorAllocation, ChainsAndSongsReplacedUnderTheHostNeverTouchTheHeap)
{
    SongRenderRig song;
    auto& p = song.rig.p;
    auto& bank = p.getPatterns();
    bank.select (0);
    bank.chainAdd (1);
    bank.chainAdd (0);
    bank.chainAdd (1);
    song.rig.set (ParamIds::seqOn, 1.0f);
    p.setPlayHead (&song.host);
    juce::AudioBuffer<float> buffer (std::max (p.getTotalNumInputChannels(), p.getTotalNumOutputChannels()), ProcessorRig::kBlock);
    juce::MidiBuffer midi;
    AllocationCounts counted;
    for (int b = 0; b < 400; ++b)
    {
        if (b % 40 == 20)
        {
            bank.pattern (b % 2).tracks[5].steps[b % 4].trig = 1; // an edit: the chain again
            bank.markEdited (b % 2);
            bank.push();
        }
        if (b == 200)
            p.getSong().setSongMode (true);
        if (b > 200 && b % 30 == 0)
        {
            seq::Song rows;
            rows.count = 3;
            rows.rows[0].pattern = (int16_t) (b % 2);
            rows.rows[0].repetitions = 3;
            rows.rows[0].tempo = (uint16_t) (150 + b % 100);
            rows.rows[1].pattern = (int16_t) ((b + 1) % 2);
            rows.rows[1].tempo = 280;
            p.getSong().setSong (rows); // a new plan while the host plays the song
        }
        countedBlock (p, buffer, midi, counted);
        song.host.samples += ProcessorRig::kBlock;
        if (b % 10 == 0)
            song.rig.tick();
    }
    EXPECT_EQ (counted.allocations, 0);
    EXPECT_EQ (counted.frees, 0);
    EXPECT_EQ (counted.locks, 0);
    EXPECT_GT (p.getKit().voice (1).getTriggerCount(), 4) << "the chain and the songs moved on";
}

// The chain on the own transport handing over to song mode and back, to an
// undo and to two host loads on the host's thread with no block between
// (each replacing the copy still waiting), then walking on from the entry
// playing; then a new chain made between two blocks and a load of a state
// saved while stopped; at every block size, with the tick now and then or never.
TEST (ProcessorAllocation, AChainResumingAfterSongModeUndoAndLoadsNeverTouchesTheHeap)
{
    for (const int block : { 64, 512, 4096 })
        for (const int tickEvery : { 0, 10 })
        {
            SCOPED_TRACE (testing::Message() << "blocks of " << block << ", tick every " << tickEvery);
            SongRenderRig song (block);
            auto& p = song.rig.p;
            auto& bank = p.getPatterns();
            for (auto& t : bank.pattern (2).tracks)
                t.length = 4;
            bank.pattern (2).tracks[2].steps[0].trig = 1;
            song.rig.set (ParamIds::seqOn, 1.0f);
            bank.select (2);
            juce::MemoryBlock state, stoppedState;
            p.getStateInformation (state);
            song.rig.set (ParamIds::seqOn, 0.0f);
            p.getStateInformation (stoppedState);
            song.rig.set (ParamIds::seqOn, 1.0f);
            p.getUndo().captureSnapshot();
            bank.select (0);
            p.getUndo().captureSnapshot();
            bank.chainAdd (1);
            bank.chainAdd (2);
            p.getSequencer().runRequest.store (true);

            juce::AudioBuffer<float> buffer (std::max (p.getTotalNumInputChannels(), p.getTotalNumOutputChannels()), block);
            juce::MidiBuffer midi;
            AllocationCounts counted;
            const juce::int64 total = 40 * SongRenderRig::kPassage;
            for (juce::int64 done = 0, b = 0; done < total; done += block, ++b)
            {
                const auto passage = done / SongRenderRig::kPassage, previous = (done - block) / SongRenderRig::kPassage;
                if (done > 0 && passage != previous)
                {
                    if (passage == 4)
                        p.getSong().setSongMode (true);
                    if (passage == 6)
                        p.getSong().setSongMode (false);
                    if (passage == 13)
                        p.getUndo().undo();
                    if (passage == 20)
                        std::thread ([&] {
                            p.setStateInformation (state.getData(), (int) state.getSize());
                            p.setStateInformation (state.getData(), (int) state.getSize());
                        }).join();
                    if (passage == 26)
                    {
                        bank.select (1);
                        bank.chainAdd (2);
                        bank.chainAdd (0);
                    }
                    if (passage == 30)
                        std::thread ([&] { p.setStateInformation (stoppedState.getData(), (int) stoppedState.getSize()); }).join();
                }
                countedBlock (p, buffer, midi, counted);
                if (tickEvery > 0 && b % tickEvery == 0)
                    song.rig.tick();
            }
            EXPECT_EQ (counted.allocations, 0);
            EXPECT_EQ (counted.frees, 0);
            EXPECT_EQ (counted.locks, 0);
            EXPECT_GE (p.getKit().voice (2).getTriggerCount(), 8) << "the chain walked on";
            EXPECT_TRUE (p.getSequencer().sounding.load()) << "the load kept the instrument playing";
        }
}

// While the instrument plays, on its own transport or along the host's, a state
// saved while stopped comes by each road (a host's load on the calling thread
// or its own, a preset from the bar), with a block played at each moment the
// load writes a parameter or places a pattern: those blocks never touch the heap.
TEST (ProcessorAllocation, BlocksInsideHostAndPresetLoadsNeverTouchTheHeap)
{
    juce::MemoryBlock stopped;
    {
        ProcessorRig maker;
        maker.p.getPatterns().pattern (0) = busyPattern (2);
        maker.set (ParamIds::seqBpm, 150.0f);
        maker.set (ParamIds::seqOn, 0.0f);
        maker.p.getStateInformation (stopped);
    }
    const auto preset = presetOf (stopped, "Stopped");
    for (const auto& road : kLoadRoads)
        for (const bool hostTransport : { false, true })
        {
            SCOPED_TRACE (testing::Message() << road.name << (hostTransport ? ", host's transport" : ", own transport"));
            ProcessorRig rig;
            HostTransport host (120.0);
            if (hostTransport)
                rig.p.setPlayHead (&host);
            rig.play (busyPattern (1));
            PlayingBlocks play (rig, hostTransport ? &host : nullptr, ProcessorRig::kBlock);
            for (int b = 0; b < 6; ++b)
                play.block(); // warms the path
            play.heap = {};
            BlocksInsideLoads inside (rig.p, [&] { play.block(); });
            inside.during (road.ownThread, [&] { road.load (rig.p, stopped, preset); });
            EXPECT_GE (inside.blocks(), 2);
            EXPECT_EQ (play.heap.allocations, 0);
            EXPECT_EQ (play.heap.frees, 0);
            EXPECT_EQ (play.heap.locks, 0);
            rig.p.setPlayHead (nullptr);
        }
}
