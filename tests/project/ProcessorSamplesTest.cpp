// Samples through the whole processor: a take file handed to a track plays through the
// sample player, and the track samples survive a host save and restore.
#include "machines/MachineRegistry.h"
#include "project/ProcessorHarness.h"
#include "tests/project/FileFixtures.h"

#include <gtest/gtest.h>

using namespace tarvo;
using namespace tarvo::test;

namespace
{
// The peak of the main output between two times after a trigger of the track.
float peakAfterTrigger (ProcessorRig& rig, int track, double from, double to)
{
    // This is only a request; the blocks below play it, so the times count from the first of them.
    rig.p.getLive().requestTrigger (track, LiveRequests::Source::editor);
    float peak = 0.0f;
    // Whole blocks only: 0.3 s is 14400 samples, which gives 28 blocks of 512 and drops the
    // remainder.
    const int blocks = (int) (to * ProcessorRig::kRate) / ProcessorRig::kBlock;
    for (int b = 0; b < blocks; ++b)
    {
        const auto out = rig.block();
        // Earlier blocks are rendered but not measured. With a start of 0.15 s, or 7200 samples,
        // block 15 at sample 7680 is the first that counts.
        if (b * ProcessorRig::kBlock >= from * ProcessorRig::kRate)
            peak = std::max (peak, peakOf (out.getReadPointer (0), 0, ProcessorRig::kBlock));
    }
    return peak;
}

// Writes one second of a 100 Hz sine at half amplitude, longer than the 0.3 s the test listens to.
juce::File writeTake (const juce::File& folder, const char* name)
{
    std::vector<float> tone ((size_t) ProcessorRig::kRate);
    for (size_t i = 0; i < tone.size(); ++i)
        tone[i] = 0.5f * (float) std::sin (2.0 * 3.14159265358979 * 100.0 * (double) i / ProcessorRig::kRate);
    const auto file = folder.getChildFile (name);
    // getChildFile only forms a path, so the folder has to be created before the file is written.
    folder.createDirectory();
    writeWav (file, { tone }, ProcessorRig::kRate);
    return file;
}
} // namespace

TEST (ProcessorSamples, ATakeHandedToATrackPlaysThroughTheSamplePlayer)
{
    ProcessorRig rig;
    const auto folder = home().getChildFile ("takes");
    rig.p.getTakes().setFolderOverride (folder);
    // The folder has no takes yet. The message counts tracks from 1, the call from 0.
    EXPECT_EQ (rig.p.stepTake (0, 1), "TRACK 01: NO TAKES YET");
    rig.p.getMachines().select (0, MachineRegistry::indexOfId ("rm_play"));
    // The tick and the block let the new machine take over before anything is triggered.
    rig.p.tick();
    rig.block();
    // The baseline for the check further down: the window opens at 150 ms, after the fallback sine
    // has ended, so sound in it can come only from a sample.
    EXPECT_LT (peakAfterTrigger (rig, 0, 0.15, 0.3), 1.0e-4f) << "without a sample: an 80 ms sine";

    const auto take = writeTake (folder, "TAKE-01-1.wav");
    EXPECT_EQ (rig.p.stepTake (0, 1), "TRACK 01: TAKE-01-1  1/1");
    EXPECT_EQ (rig.p.getSamples().file (0), take);
    EXPECT_EQ (rig.p.getMachines().requested (0), MachineRegistry::indexOfId ("rm_play"));
    rig.p.tick();
    rig.block();
    EXPECT_GT (peakAfterTrigger (rig, 0, 0.15, 0.3), 1.0e-3f) << "past the 80 ms fallback: the take sounds";
    // With no later take to step to, the same one stays selected and the message says so.
    EXPECT_EQ (rig.p.stepTake (0, 1), "TRACK 01: TAKE-01-1  1/1  (NEWEST)");
}

TEST (ProcessorSamples, TrackSamplesSurviveAHostSaveAndRestore)
{
    const auto file = writeConstantWav (PresetLibrary::sampleFolder().getChildFile ("Kits/kick.wav"), 0.2, 8000.0, { 0.3f });
    juce::MemoryBlock saved;
    {
        ProcessorRig rig;
        ASSERT_TRUE (rig.p.getSamples().loadSample (4, file, true));
        rig.p.getStateInformation (saved);
    }
    ProcessorRig rig;
    rig.p.setStateInformation (saved.getData(), (int) saved.getSize());
    EXPECT_EQ (rig.p.getSamples().file (4), file);
    ASSERT_NE (rig.p.getSamples().sample (4), nullptr);
    // 0.2 s at 8000 Hz is 1600 frames: the sample keeps the rate of its file.
    EXPECT_EQ (rig.p.getSamples().sample (4)->frames.size(), 1600u);
}

TEST (ProcessorSamples, NoteNamesFollowTheSampleTheTrackPlays)
{
    struct Case
    {
        const char* machine;
        int slot; // the bank slot the track plays (0-based)
        const char* note;
    };
    const Case cases[] = {
        { "rm_bank", 3, "A3" }, // the slot's "Pad A3", not the track's own "Kick E2"
        { "rm_bank", 5, "C3" }, // an empty slot: the default root
        { "rm_play", 3, "E2" }, // the track's own sample
    };
    const auto folder = PresetLibrary::sampleFolder();
    for (const auto& c : cases)
    {
        SCOPED_TRACE (juce::String (c.machine) + " slot " + juce::String (c.slot + 1));
        ProcessorRig rig;
        constexpr int track = 2;
        auto& samples = rig.p.getSamples();
        ASSERT_TRUE (samples.loadSample (track, writeConstantWav (folder.getChildFile ("Kick E2.wav"), 0.1, 8000.0, { 0.3f }), true));
        // Loaded for every case, so "rm_play" with slot 3 also shows that a filled bank slot is
        // ignored by a machine that plays the track's own sample.
        ASSERT_TRUE (samples.loadBankSlot (3, writeConstantWav (folder.getChildFile ("Pad A3.wav"), 0.1, 8000.0, { 0.3f })));
        rig.p.getMachines().select (track, MachineRegistry::indexOfId (c.machine));
        // 48 slots map to 0..1 in 47 steps, so slot 3 is 3/47.
        rig.param (ParamIds::machineParam (track, 3)).setValueNotifyingHost ((float) c.slot / 47.0f);
        rig.p.getPitch().setScale (track, 1); // chromatic
        // The middle of the pitch range transposes by nothing, so the name returned is the root
        // note itself.
        EXPECT_EQ (rig.p.getPitch().noteOfPitch (track, 0.5f), juce::String (c.note)) << "no transposition";
    }
}
