// A recorder track driven through the processor: its trigger starts a take in
// the block, and the tick hands the finished take to the next track.
#include "engine/EngineHarness.h"
#include "project/ProcessorHarness.h"
#include "machines/MachineRegistry.h"
#include "machines/sample/RmRec.h"

#include <gtest/gtest.h>

#include <vector>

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

namespace
{
// A recorder that notes the main level (its first parameter) each hit plays with.
class LevelSpy : public Machine
{
public:
    explicit LevelSpy (std::vector<float>& heard) : levels (heard) {}
    void prepare (double rate, int block) override { inner.prepare (rate, block); }
    void reset() override { inner.reset(); }
    void trigger (float v) override
    {
        inner.trigger (v);
        levels.push_back (level);
    }
    void process (float* out, int n) override { inner.process (out, n); }
    bool isActive() const override { return inner.isActive(); }
    ParamLayout params() const override { return inner.params(); }
    void setParam (int index, float value) override
    {
        inner.setParam (index, value);
        if (index == 0)
            level = value;
    }
    void setTempo (double bpm) override { inner.setTempo (bpm); }
    bool collectTakeRequest (TakeRequest& out) override { return inner.collectTakeRequest (out); }

private:
    RmRec inner;
    std::vector<float>& levels;
    float level = 0.0f;
};
} // namespace

// A recorder hit on the same sample as, and before, the hit of a track whose HOLD LFO
// is aimed at the recorder plays with the value that hit holds, and its take request
// is still read at its sample.
TEST (ProcessorTakes, ARecorderHitWaitingForAHoldLfoTakesTheHeldValueAndStartsItsTake)
{
    // Blocks of 512 with the hits inside, and of 37 with the hits on a block's last sample.
    for (const auto& [block, offset] : { std::pair { ProcessorRig::kBlock, 100 }, { 37, 36 } })
    {
        SCOPED_TRACE (testing::Message() << "blocks of " << block);
        ProcessorRig rig (false, block);
        const int recorder = MachineRegistry::indexOfId ("rm_rec");
        rig.p.getMachines().select (0, recorder);
        rig.p.tick();
        rig.block (block);
        ASSERT_TRUE (rig.p.getTakes().slots().prepared());
        std::vector<float> levels;
        auto pair = std::make_unique<MachinePair>();
        for (auto& m : pair->machines)
            m = std::make_unique<LevelSpy> (levels);
        pair->index = recorder; // what the track asks for: no swap replaces it
        swapIn (rig.p.getKit().voice (0), std::move (pair), ProcessorRig::kRate * 4, block * 4);
        rig.set (ParamIds::machineParam (0, 0), 0.8f);         // main level
        rig.set (ParamIds::machineParam (0, 6), 1.0f / 32.0f); // one step: 0.125 s at 120 BPM
        rig.set (ParamIds::trackId (2, "lfop"), 24.0f);        // SYN A
        rig.set (ParamIds::trackId (2, "lfot"), 1.0f);         // track 1
        rig.set (ParamIds::trackId (2, "lfod"), 127.0f);
        rig.set (ParamIds::trackId (2, "lfos"), 60.0f);
        rig.set (ParamIds::trackId (2, "lfou"), 2.0f); // HOLD

        int takes = 0;
        for (const int gap : { 7200, 11800, 8700 }) // samples after the hits
        {
            juce::MidiBuffer hits;
            for (const int note : { Kit::kFirstPadNote, Kit::kFirstPadNote + 2 }) // track 1, then the LFO's track 3
                hits.addEvent (juce::MidiMessage::noteOn (1, note, (juce::uint8) 127), offset);
            rig.block (block, hits);
            ASSERT_FALSE (levels.empty());
            EXPECT_NEAR (levels.back(), 0.8f * rig.p.getKit().voice (2).lfoValueNow(), 1e-6f) << "before a gap of " << gap;
            for (int done = 0; done < gap; done += block)
                rig.block (block);
            rig.p.tick();
            const auto& take = rig.p.getSamples().sample (1);
            ASSERT_NE (take, nullptr) << "the take landed on track 2";
            EXPECT_EQ (take->frames.size(), 6000u);
            EXPECT_EQ (rig.p.getSamples().file (1).getFileName(), "TAKE-02-" + juce::String (++takes) + ".wav");
        }
    }
}

// A recorder that a HOLD LFO aims at, hit by a project-window trigger and by
// its own step on one sample: the trigger's take request is consumed, and the
// step's starts its take.
TEST (ProcessorTakes, AStepOfAWaitingRecorderOnTheSampleOfAProjectWindowTriggerStartsItsTake)
{
    for (const bool projectTrigger : { false, true })
    {
        SCOPED_TRACE (projectTrigger ? "with a project-window trigger" : "the step alone");
        ProcessorRig rig;
        rig.p.getMachines().select (0, MachineRegistry::indexOfId ("rm_rec"));
        rig.p.tick();
        rig.block();
        ASSERT_TRUE (rig.p.getTakes().slots().prepared());
        rig.set (ParamIds::machineParam (0, 6), 1.0f / 32.0f); // one step: 0.125 s at 120 BPM
        rig.set (ParamIds::trackId (2, "lfop"), 24.0f);        // SYN A
        rig.set (ParamIds::trackId (2, "lfot"), 1.0f);         // track 1
        rig.set (ParamIds::trackId (2, "lfod"), 127.0f);
        rig.set (ParamIds::trackId (2, "lfou"), 2.0f); // HOLD
        seq::Pattern pattern;
        pattern.tracks[0].steps[2].trig = 1; // sample 12000
        rig.play (pattern);
        for (const int n : { 4096, 4096, 3808 })
            rig.block (n);
        if (projectTrigger)
            rig.p.getLive().requestTrigger (0, LiveRequests::Source::project);
        for (int b = 0; b < 15; ++b)
            rig.block();
        rig.p.tick();
        EXPECT_NE (rig.p.getSamples().sample (1), nullptr) << "the step's take landed on track 2";
    }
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
