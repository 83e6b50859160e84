// The processor as a plug-in: buses and layouts, construction, preparation,
// the machine-choice listener and the tail length.
#include "project/ProcessorHarness.h"
#include "engine/StandaloneHost.h"
#include "machines/MachineRegistry.h"

#include <gtest/gtest.h>

using namespace tarvo;
using namespace tarvo::test;

TEST (ProcessorShell, BusesAndTheirStandaloneDefault)
{
    struct Case
    {
        juce::AudioProcessor::WrapperType wrapper;
        bool inputOn;
    };
    for (const auto& c : { Case { juce::AudioProcessor::wrapperType_Standalone, true },
                           Case { juce::AudioProcessor::wrapperType_VST3, false },
                           Case { juce::AudioProcessor::wrapperType_Undefined, false } })
    {
        // The constructor reads the wrapper type, so it is set just before and put back just
        // after, or later processors would inherit it.
        juce::AudioProcessor::setTypeOfNextNewPlugin (c.wrapper);
        const auto made = std::make_unique<TarvoAudioProcessor>(); // too large for the stack
        juce::AudioProcessor::setTypeOfNextNewPlugin (juce::AudioProcessor::wrapperType_Undefined);
        auto& p = *made;

        // The counts are asserted because the lines after them dereference the buses.
        ASSERT_EQ (p.getBusCount (true), 1);
        EXPECT_EQ (p.getBus (true, 0)->getName(), "Input");
        EXPECT_EQ (p.getBus (true, 0)->isEnabled(), c.inputOn) << "wrapper " << (int) c.wrapper;
        ASSERT_EQ (p.getBusCount (false), 9);
        EXPECT_EQ (p.getBus (false, 0)->getName(), "Output");
        EXPECT_TRUE (p.getBus (false, 0)->isEnabled());
        for (int i = 1; i <= 8; ++i)
        {
            EXPECT_EQ (p.getBus (false, i)->getName(), "Out " + juce::String (i));
            EXPECT_FALSE (p.getBus (false, i)->isEnabled());
            // Disabled, yet stereo by default, so a host that switches the bus on gets a pair.
            EXPECT_EQ (p.getBus (false, i)->getDefaultLayout(), juce::AudioChannelSet::stereo());
        }
    }
}

TEST (ProcessorShell, SupportedLayouts)
{
    const auto made = std::make_unique<TarvoAudioProcessor>();
    auto& p = *made;
    // Only one of the eight extra outputs, the fourth, takes the given set. So a single
    // unsupported bus must be enough to refuse a layout, and a single stereo one may be on by
    // itself.
    const auto layout = [] (juce::AudioChannelSet in, juce::AudioChannelSet main, juce::AudioChannelSet extra) {
        juce::AudioProcessor::BusesLayout l;
        l.inputBuses.add (in);
        l.outputBuses.add (main);
        for (int i = 0; i < 8; ++i)
            l.outputBuses.add (i == 3 ? extra : juce::AudioChannelSet::disabled());
        return l;
    };
    const auto off = juce::AudioChannelSet::disabled(), mono = juce::AudioChannelSet::mono(),
               stereo = juce::AudioChannelSet::stereo(), quad = juce::AudioChannelSet::quadraphonic();
    EXPECT_TRUE (p.checkBusesLayoutSupported (layout (off, stereo, off)));
    EXPECT_TRUE (p.checkBusesLayoutSupported (layout (mono, mono, off)));
    EXPECT_TRUE (p.checkBusesLayoutSupported (layout (stereo, stereo, stereo)));
    EXPECT_FALSE (p.checkBusesLayoutSupported (layout (off, off, off))) << "main output off";
    EXPECT_FALSE (p.checkBusesLayoutSupported (layout (off, stereo, mono))) << "mono extra output";
    EXPECT_FALSE (p.checkBusesLayoutSupported (layout (quad, stereo, off))) << "quad input";
    EXPECT_FALSE (p.checkBusesLayoutSupported (layout (off, quad, off))) << "quad main output";
}

TEST (ProcessorShell, ConstructionLeavesAStoppedWorkerARunningTimerAndOneSnapshot)
{
    const auto made = std::make_unique<TarvoAudioProcessor>();
    auto& p = *made;
    // An exact count: adding or removing a parameter fails here.
    EXPECT_EQ (p.getParameters().size(), 804);
    EXPECT_TRUE (p.isTimerRunning());
    EXPECT_EQ (p.getTimerInterval(), 25);
    // The worker starts with prepareToPlay, not with construction.
    EXPECT_FALSE (p.getWorker().isRunning());
    EXPECT_EQ (p.getWorker().threadName(), "TARVO service machines");
    EXPECT_EQ (p.getUndo().snapshots().size(), 1u);
    EXPECT_EQ (p.getTakes().recorderMachine(), MachineRegistry::indexOfId ("rm_rec"));
    EXPECT_EQ (p.getTakes().instanceId().length(), 6);
    EXPECT_TRUE (p.getTakes().instanceId().containsOnly ("0123456789abcdef"));
    for (int t = 0; t < 16; ++t)
    {
        EXPECT_EQ (p.getKit().noteOfSlot (t), 36 + t);
        // Each track starts on machine 0.
        EXPECT_EQ (p.getMachines().requested ((size_t) t), 0);
        EXPECT_EQ (p.getLive().takeCaught (t).packedStep, -1);
        EXPECT_NE (p.getKit().voice (t).binding.machineParams[0], nullptr);
        // Compares addresses: all voices must point to the one shared switch, so that a single
        // store reaches them all.
        EXPECT_EQ (p.getKit().voice (t).binding.lfoOn, &p.getLive().lfoOn);
    }
    EXPECT_EQ (p.getMidiLearn().padKey (0), 'Q');
    EXPECT_EQ (p.getMidiLearn().padKey (15), 'I');
    EXPECT_EQ (p.getName(), "TARVO");
}

TEST (ProcessorShell, PreparationSizesBuffersToAtLeast8192AndRunsTheWorker)
{
    // One size below the minimum and one above it: 512 gives buffers of 8192, 16384 gives 16384.
    for (const int block : { 512, 16384 })
    {
        ProcessorRig rig (true, block);
        const size_t expected = (size_t) std::max (block, 8192);
        EXPECT_EQ ((size_t) rig.p.getAudioBlock().capacity(), expected);
        EXPECT_EQ ((size_t) rig.p.getTakes().captureCapacity (15), expected);
        // 20 ms at 48 kHz, the same for both block sizes.
        EXPECT_EQ (rig.p.getMaster().gainRampLength(), 960);
        EXPECT_GT (rig.p.getLatencySamples(), 0);
        // The latency reported to the host is that of a voice, so nothing else in the chain may
        // add to it unreported.
        EXPECT_EQ (rig.p.getLatencySamples(), rig.p.getKit().voice (0).getLatency());
        EXPECT_TRUE (rig.p.getWorker().isRunning());
        rig.p.releaseResources();
        EXPECT_FALSE (rig.p.getWorker().isRunning());
    }
}

TEST (ProcessorShell, RequestedMachineFollowsBothMachineParameters)
{
    struct Step
    {
        const char* key;
        float value;
        int requested;
    };
    // The steps run in order on one processor, and each builds on the values left by those before
    // it. The fifth gives 3 because "machine" was set to 3 while "machine_ext" still held the
    // choice.
    const Step steps[] = {
        { "machine", 5, 5 },        // "machine_ext" 0: the legacy choice holds
        { "machine_ext", 21, 20 },  // slot v - 1
        { "machine", 3, 20 },       // "machine_ext" still wins
        { "machine_ext", 100, 20 }, // reserved slot 99: the request stays
        { "machine_ext", 0, 3 },    // back to "machine"
    };
    ProcessorRig rig;
    for (const auto& s : steps)
    {
        rig.set (ParamIds::trackId (6, s.key), s.value);
        EXPECT_EQ (rig.p.getMachines().requested (6), s.requested) << s.key << " " << s.value;
    }
    EXPECT_TRUE (rig.p.getMachines().slotIsReserved (6) == false);
    // Now "machine_ext" goes from 0 straight to a reserved slot: the slot is flagged and the
    // request keeps the 3 that came from "machine".
    rig.set (ParamIds::machineExt (6), 100);
    EXPECT_TRUE (rig.p.getMachines().slotIsReserved (6));
    EXPECT_EQ (rig.p.getMachines().requested (6), 3);
}

TEST (ProcessorShell, TailLength)
{
    ProcessorRig rig;
    rig.p.getState().setFxActive (false);
    // With the effects off, the tail is the fixed 2 s alone.
    EXPECT_EQ (rig.p.getTailLengthSeconds(), 2.0);
    rig.p.getState().setFxActive (true);

    rig.set ("mfx_del_fb", 99.0f);
    rig.set ("mfx_del_time", 64.0f);
    // Feedback this high makes a very long echo, so the result is held at 30 s.
    EXPECT_EQ (rig.p.getTailLengthSeconds(), 30.0);

    // No feedback and no pre-delay leave one echo and the bare reverb decay; the longer of the two
    // counts, not their sum.
    rig.set ("mfx_del_fb", 0.0f);
    rig.set ("mfx_del_time", 4.0f);
    rig.set ("mfx_rev_dec", 1.0f);
    rig.set ("mfx_rev_pre", 0.0f);
    EXPECT_NEAR (rig.p.getTailLengthSeconds(), 3.0, 1.0e-6); // max(1.0 s room, 0.25 s echo) + 2
}

TEST (ProcessorShell, StateRoundTripKeepsParametersSwitchesAndMachineMirrors)
{
    ProcessorRig rig;
    rig.set (ParamIds::machineExt (2), 31);
    rig.set (ParamIds::masterGain, -12.0f);
    rig.p.getState().setLfoActive (false);
    rig.p.getKit().setNote (3, 60);
    juce::MemoryBlock state;
    rig.p.getStateInformation (state);

    // A fresh processor, so the values checked below can come only from the state.
    ProcessorRig other;
    other.p.setStateInformation (state.getData(), (int) state.getSize());
    // "machine_ext" 31 stands for slot 31 - 1 = 30.
    EXPECT_EQ (other.p.getMachines().requested (2), 30);
    EXPECT_EQ (other.get (ParamIds::masterGain), -12.0f);
    EXPECT_FALSE (other.p.getLive().lfoOn.load());
    // The effects switch was left on, which shows that the two switches are restored separately.
    EXPECT_TRUE (other.p.getLive().fxOn.load());
    EXPECT_EQ (other.p.getKit().noteOfSlot (3), 60);
}

TEST (ProcessorShell, StandaloneFillsTheLinkSlotsAndEmptiesThemWhenDestroyed)
{
    // The slots belong to the process and outlive the processor, so they can still be read after
    // the inner scope ends.
    auto& slots = korvel::standaloneHost();
    {
        juce::AudioProcessor::setTypeOfNextNewPlugin (juce::AudioProcessor::wrapperType_Standalone);
        auto p = std::make_unique<TarvoAudioProcessor>();
        juce::AudioProcessor::setTypeOfNextNewPlugin (juce::AudioProcessor::wrapperType_Undefined);
        p->getWorker().setAutoService (false);
        p->prepareToPlay (48000.0, 512);
        // The slots are checked for being filled before two of them are called.
        ASSERT_TRUE (slots.linkAvailable && slots.linkActive && slots.setLinkActive && slots.linkPeers);
        EXPECT_TRUE (slots.linkAvailable());
        EXPECT_FALSE (slots.linkActive());

        // A plug-in instance in the same process leaves the standalone's slots alone.
        ProcessorRig hosted;
        // Destroys the hosted processor while the standalone one is alive: its destructor must not
        // empty slots it did not fill.
        hosted.owned.reset();
        EXPECT_TRUE (slots.linkAvailable);
    }
    // The standalone processor died with the scope. Its slots must be empty by now, or a caller
    // would reach into a destroyed object.
    EXPECT_FALSE (slots.linkAvailable);
    EXPECT_FALSE (slots.linkPeers);
}

// Validators scan the programs: the one program must have a name.
TEST (ProcessorShell, TheOneProgramHasAName)
{
    const auto p = std::make_unique<TarvoAudioProcessor>();
    // Asserted first, because program 0 can be asked for its name only if it exists.
    ASSERT_EQ (p->getNumPrograms(), 1);
    EXPECT_EQ (p->getProgramName (0), "Default");
}
