// Track samples and the bank: reuse of a file already read, loading and clearing with
// their messages, a failed load, the bank slot of a bank track, and the labels.
#include "machines/ParamIds.h"
#include "tests/project/SampleRig.h"

#include <gtest/gtest.h>

using namespace tarvo;
using namespace tarvo::test;

// These cases load, replace and clear samples on tracks and in bank slots, then compare what the
// user reads (message and label) with what is held in memory and what the saved elements contain.
// A test builds its own rig on the heap, so no sample or machine carries over from another. Tracks
// and slots count from 0 in calls and in saved names, but from 1 in the texts.
TEST (TrackSamples, TheSameUnchangedFileOnTwoTracksIsShared)
{
    const auto owned = std::make_unique<SampleRig>();
    auto& rig = *owned;
    const auto file = SampleRig::wav (home().getChildFile ("kick.wav"));
    ASSERT_TRUE (rig.samples.loadSample (0, file, true));
    ASSERT_TRUE (rig.samples.loadSample (1, file, true));
    EXPECT_EQ (rig.samples.sample (0), rig.samples.sample (1));

    // The content stays the same and only the modification time moves, by five seconds. That alone
    // must be enough to stop the sharing, so the path is not the whole test for reuse.
    file.setLastModificationTime (file.getLastModificationTime() + juce::RelativeTime::seconds (5));
    ASSERT_TRUE (rig.samples.loadSample (2, file, true));
    EXPECT_NE (rig.samples.sample (2), rig.samples.sample (0)) << "a file touched since is read again";
}

TEST (TrackSamples, LoadingAndClearingReportAndSwitchToThePlayer)
{
    const auto owned = std::make_unique<SampleRig>();
    auto& rig = *owned;
    const auto file = SampleRig::wav (home().getChildFile ("kick.wav"), 0.5);
    // Track 2 must not start on a machine that plays samples, or the switch checked below would
    // prove nothing.
    ASSERT_NE (MachineRegistry::playsSample (rig.machines.requested (2)), true);
    ASSERT_TRUE (rig.samples.loadSample (2, file, true));
    EXPECT_EQ (rig.samples.message(), "TRACK 3: kick  0.50 s");
    EXPECT_EQ (rig.machines.requested (2), MachineRegistry::indexOfId ("rm_play"));
    EXPECT_TRUE (rig.machines.rebuildForced (2));
    EXPECT_EQ (rig.element ("samples")["file2"].toString(), file.getFullPathName());
    EXPECT_EQ (rig.samples.label (2), "kick");

    ASSERT_TRUE (rig.samples.loadSample (3, file, false));
    EXPECT_FALSE (MachineRegistry::playsSample (rig.machines.requested (3))) << "no switch without the flag";
    EXPECT_EQ (rig.samples.label (3), "") << "a track that plays no sample has no label";

    rig.samples.clearSample (2);
    EXPECT_EQ (rig.samples.message(), "TRACK 3: NO SAMPLE");
    EXPECT_EQ (rig.samples.label (2), "NO SAMPLE");
    EXPECT_EQ (rig.element ("samples")["file2"].toString(), "");
}

TEST (TrackSamples, AFailedLoadKeepsTheTracksGoodSample)
{
    const auto owned = std::make_unique<SampleRig>();
    auto& rig = *owned;
    const auto good = SampleRig::wav (home().getChildFile ("good.wav"));
    ASSERT_TRUE (rig.samples.loadSample (4, good, true));
    const auto kept = rig.samples.sample (4);
    const auto bad = writeText (home().getChildFile ("bad.wav"), "not audio");

    // The file exists but holds plain text, so this takes the unreadable road and not the missing
    // one.
    EXPECT_FALSE (rig.samples.loadSample (4, bad, true));
    EXPECT_EQ (rig.samples.message(), "UNREADABLE bad.wav (TRACK 5 KEEPS ITS SAMPLE)");
    EXPECT_EQ (rig.samples.sample (4), kept);
    EXPECT_EQ (rig.samples.file (4), good);
    EXPECT_EQ (rig.samples.label (4), "good");
    EXPECT_EQ (rig.element ("samples")["file4"].toString(), good.getFullPathName());

    // Track 5 never had a sample, so the same bad file now ends in a message about the fallback
    // instead of a kept sample.
    EXPECT_FALSE (rig.samples.loadSample (5, bad, true));
    EXPECT_EQ (rig.samples.message(), "UNREADABLE bad.wav (TRACK 6 PLAYS ITS FALLBACK)");
}

TEST (TrackSamples, BankTrackSlotFollowsItsFourthParameter)
{
    const auto owned = std::make_unique<SampleRig>();
    auto& rig = *owned;
    rig.useMachine (15, "rm_bank");
    auto* raw = rig.host.tree.getRawParameterValue (ParamIds::machineParam (15, 3));
    // The slot is the value times 47, rounded to the nearest: 0.01 gives 0.47 and slot 0, 0.0107
    // gives 0.503 and slot 1. A value below the range is held at slot 0.
    const struct { float value; int slot; } cases[] = { { 0.0f, 0 }, { 0.01f, 0 }, { 0.0107f, 1 }, { 1.0f, 47 }, { -0.5f, 0 } };
    for (const auto& c : cases)
    {
        // Writing to the raw atomic passes by the parameter's own range handling, which lets -0.5
        // reach the slot calculation.
        raw->store (c.value);
        EXPECT_EQ (rig.samples.bankSlotOf (15), c.slot) << c.value;
    }
    EXPECT_EQ (rig.samples.bankSlotOf (14), -1) << "not a bank track";
    EXPECT_EQ (rig.samples.bankSlotOf (16), -1);
}

TEST (TrackSamples, BankSlotsLoadClearAndLabel)
{
    const auto owned = std::make_unique<SampleRig>();
    auto& rig = *owned;
    rig.useMachine (15, "rm_bank");
    // 6/47 selects slot 6, which the labels show as 07.
    rig.host.tree.getRawParameterValue (ParamIds::machineParam (15, 3))->store (6.0f / 47.0f);
    EXPECT_EQ (rig.samples.label (15), "07 EMPTY");

    const auto file = SampleRig::wav (rig.sampleFolder.getChildFile ("hat.wav"), 0.25);
    ASSERT_TRUE (rig.samples.loadBankSlot (6, file));
    EXPECT_EQ (rig.samples.message(), "BANK 07: hat  0.25 s");
    EXPECT_EQ (rig.samples.label (15), "07 hat");
    EXPECT_EQ (rig.samples.shownSample (15), rig.samples.bankSample (6));
    EXPECT_TRUE (rig.machines.rebuildForced (15));
    EXPECT_EQ (rig.element ("bank")["file6"].toString(), file.getFullPathName());
    // The file lies directly in the rig's sample folder, so its relative path is just the file
    // name.
    EXPECT_EQ (rig.element ("bank")["rel6"].toString(), "hat.wav");

    EXPECT_FALSE (rig.samples.loadBankSlot (6, home().getChildFile ("gone.wav")));
    EXPECT_EQ (rig.samples.message(), "MISSING FILE gone.wav (BANK 7)");
    EXPECT_EQ (rig.samples.bankFile (6), file) << "a failed load leaves the slot";

    file.deleteFile();
    // A slot with a file but no sample reads MISSING, while one without a file reads EMPTY.
    // Setting the slot by hand gives the first state without a load.
    rig.samples.setBankSlot (6, file, nullptr);
    EXPECT_EQ (rig.samples.label (15), "07 MISSING");

    rig.samples.clearBankSlot (6);
    EXPECT_EQ (rig.samples.message(), "BANK 07: EMPTY");
    // Slot 6 was the only one filled, so clearing it must remove the whole element and not leave
    // empty attributes.
    EXPECT_FALSE (rig.element ("bank").isValid()) << "no slot has a file";
}
