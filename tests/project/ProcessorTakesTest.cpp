// A recorder track driven through the processor: its trigger starts a take in
// the block, and the tick hands the finished take to the next track.
#include "project/ProcessorHarness.h"
#include "machines/MachineRegistry.h"

#include <gtest/gtest.h>

using namespace tarvo;
using namespace tarvo::test;

TEST (ProcessorTakes, RecorderTriggerRecordsTheMainOutputOntoTheNextTrack)
{
    ProcessorRig rig;
    const int recorder = MachineRegistry::indexOfId ("rm_rec");
    rig.p.getMachines().select (0, recorder);
    rig.p.tick(); // builds the pair and, the recorder now requested, the take buffers
    rig.block();
    ASSERT_EQ (rig.p.getKit().voice (0).getMachineId(), recorder);
    ASSERT_TRUE (rig.p.getTakes().slots().prepared());
    rig.set (ParamIds::machineParam (0, 6), 1.0f / 32.0f); // one step: 0.125 s at 120 BPM

    rig.p.getLive().requestTrigger (0, LiveRequests::Source::editor);
    juce::MidiBuffer kick;
    kick.addEvent (juce::MidiMessage::noteOn (1, 37, (juce::uint8) 127), 0); // track 2 sounds meanwhile
    rig.block (512, kick);
    for (int b = 0; b < 14; ++b)
        rig.block();
    rig.p.tick();

    const auto& sample = rig.p.getSamples().sample (1);
    ASSERT_NE (sample, nullptr);
    EXPECT_EQ (sample->frames.size(), 6000u);
    EXPECT_GT (peakOf (sample->frames.data(), 0, 6000), 1.0e-3f) << "the kick was recorded";
    EXPECT_TRUE (rig.p.getSamples().file (1).existsAsFile());
    EXPECT_EQ (rig.p.getSamples().file (1).getFileName(), "TAKE-02-1.wav");
    EXPECT_EQ (rig.p.getMachines().requested (1), MachineRegistry::indexOfId ("rm_play"));
    EXPECT_TRUE (rig.p.getMachines().rebuildForced (1) || rig.p.getMachines().defaultsPending (1));
    EXPECT_TRUE (rig.p.getStatus().message().startsWith ("TAKE -> TRACK 2  0.1")) << rig.p.getStatus().message();
}

TEST (ProcessorTakes, ProjectWindowTriggerConsumesTheRequestWithoutATake)
{
    ProcessorRig rig;
    rig.p.getMachines().select (0, MachineRegistry::indexOfId ("rm_rec"));
    rig.p.tick();
    rig.block();
    rig.p.getLive().requestTrigger (0, LiveRequests::Source::project);
    for (int b = 0; b < 20; ++b)
        rig.block();
    rig.p.tick();
    EXPECT_EQ (rig.p.getSamples().sample (1), nullptr);
    EXPECT_EQ (rig.p.getTakes().slots().recordingCaptureMask(), 0);
}

TEST (ProcessorTakes, TakeFilesLiveInTheInstancesFolderUnlessOverridden)
{
    ProcessorRig rig;
    const auto id = rig.p.getTakes().instanceId();
    EXPECT_EQ (id.length(), 6);
    EXPECT_TRUE (id.containsOnly ("0123456789abcdef"));
    EXPECT_EQ (rig.p.getTakes().folder (tarvo::PresetLibrary::folder()), tarvo::PresetLibrary::folder().getChildFile ("Samples/Takes/" + id));

    const auto elsewhere = juce::File::getSpecialLocation (juce::File::userHomeDirectory).getChildFile ("takes");
    rig.p.getTakes().setFolderOverride (elsewhere);
    EXPECT_EQ (rig.p.getTakes().folder (tarvo::PresetLibrary::folder()), elsewhere);
    elsewhere.getChildFile ("TAKE-03-1.wav").create();
    elsewhere.getChildFile ("TAKE-04-1.wav").create();
    ASSERT_EQ (rig.p.getTakes().takesOfTrack (tarvo::PresetLibrary::folder(), 2).size(), 1);
    EXPECT_EQ (rig.p.getTakes().takesOfTrack (tarvo::PresetLibrary::folder(), 2)[0].getFileName(), "TAKE-03-1.wav");
}
