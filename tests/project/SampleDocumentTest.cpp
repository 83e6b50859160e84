// The "samples" and "bank" elements: written from the files, read back by resolving the
// stored paths (absolute, relative, by name) and reconciling the slots.
#include "tests/project/SampleRig.h"

#include <gtest/gtest.h>

using namespace tarvo;
using namespace tarvo::test;

namespace
{
void store (SampleRig& rig, const char* element, int index, const juce::String& file, const juce::String& rel = {})
{
    // Writes straight into the state tree, as a loaded document would leave it, without touching
    // the sample slots. They change only when the test calls readSamples() or readBank().
    auto e = rig.host.tree.state.getOrCreateChildWithName (element, nullptr);
    e.setProperty ("file" + juce::String (index), file, nullptr);
    if (rel.isNotEmpty())
        e.setProperty ("rel" + juce::String (index), rel, nullptr);
}
} // namespace

TEST (SampleDocument, WritesAllSixteenFilesAndRelativePathsInsideTheSampleFolder)
{
    const auto owned = std::make_unique<SampleRig>();
    auto& rig = *owned;
    const auto inside = SampleRig::wav (rig.sampleFolder.getChildFile ("Kits/kick.wav"));
    const auto outside = SampleRig::wav (home().getChildFile ("snare.wav"));
    rig.samples.loadSample (0, inside, false);
    rig.samples.loadSample (1, outside, false);
    const auto e = rig.element ("samples");
    // Every track gets its "file" property, an empty string where no sample is loaded. The "rel"
    // property is written only for a file below the sample folder, so its absence is checked too.
    for (int t = 0; t < 16; ++t)
        EXPECT_TRUE (e.hasProperty ("file" + juce::String (t))) << t;
    EXPECT_EQ (e["rel0"].toString(), "Kits/kick.wav");
    EXPECT_FALSE (e.hasProperty ("rel1"));
    EXPECT_EQ (e["file2"].toString(), "");
}

TEST (SampleDocument, SamplesMovedInsideTheSampleFolderAreFoundByName)
{
    const auto owned = std::make_unique<SampleRig>();
    auto& rig = *owned;
    SampleRig::wav (rig.sampleFolder.getChildFile ("b/hit.wav"));
    const auto first = SampleRig::wav (rig.sampleFolder.getChildFile ("a/hit.wav"));
    const auto other = SampleRig::wav (rig.sampleFolder.getChildFile ("c/d/ride.wav"));
    // Both stored paths of this track are stale, and the other track has no relative one, so both
    // end in the search by name. The report counts tracks from one: indices 2 and 6 read as 3 and
    // 7.
    store (rig, "samples", 2, "/gone/away/hit.wav", "old/hit.wav");
    store (rig, "samples", 6, "/gone/away/ride.wav");

    rig.document.readSamples();
    EXPECT_EQ (rig.reported, "FOUND BY NAME IN SAMPLES: TRACK 3 7");
    EXPECT_EQ (rig.samples.file (2), first) << "of two files of that name the first by path";
    EXPECT_EQ (rig.samples.file (6), other);
    EXPECT_EQ (rig.element ("samples")["file2"].toString(), first.getFullPathName()) << "saved at its new place";
}

TEST (SampleDocument, AStaleAbsolutePathFallsBackToTheRelativeOne)
{
    const auto owned = std::make_unique<SampleRig>();
    auto& rig = *owned;
    const auto file = SampleRig::wav (rig.sampleFolder.getChildFile ("Kits/kick.wav"));
    store (rig, "samples", 0, "/moved/elsewhere/kick.wav", "Kits/kick.wav");
    rig.document.readSamples();
    EXPECT_EQ (rig.samples.file (0), file);
    // A file found by its relative path is not reported, unlike one found by name, but its
    // absolute path is still renewed in the element.
    EXPECT_EQ (rig.reported, "");
    EXPECT_EQ (rig.element ("samples")["file0"].toString(), file.getFullPathName());
}

TEST (SampleDocument, ReadingReconcilesTracks)
{
    const auto owned = std::make_unique<SampleRig>();
    auto& rig = *owned;
    const auto kept = SampleRig::wav (home().getChildFile ("kept.wav"));
    const auto cleared = SampleRig::wav (home().getChildFile ("cleared.wav"));
    rig.samples.loadSample (0, kept, false);
    rig.samples.loadSample (1, cleared, false);
    // A sample that exists only in memory: its slot has no file, just as the document has none for
    // it, and reading must not take that for a cleared track.
    rig.samples.place (2, {}, makeSample ({ 0.1f }, 48000.0, "TAKE-03"));
    const auto inMemory = rig.samples.sample (0);
    // Edited as a copy and then swapped in for the live element, the way a load replaces it: track
    // 1 is emptied and track 3 names a file that does not exist.
    auto saved = rig.host.tree.state.getChildWithName ("samples").createCopy();
    saved.setProperty ("file1", "", nullptr);
    saved.setProperty ("file3", "/no/such/file.wav", nullptr);
    rig.host.tree.state.removeChild (rig.element ("samples"), nullptr);
    rig.host.tree.state.appendChild (saved, nullptr);

    rig.document.readSamples();
    // Compares the sample objects themselves: reading the file again would give equal content in a
    // new object.
    EXPECT_EQ (rig.samples.sample (0), inMemory) << "an unchanged path is not read again";
    EXPECT_EQ (rig.samples.file (1), juce::File());
    EXPECT_NE (rig.samples.sample (2), nullptr) << "a take without a file stays";
    // The path of a missing file is kept without a sample, so the track can show that something is
    // missing and the path is not lost.
    EXPECT_EQ (rig.samples.file (3), juce::File ("/no/such/file.wav"));
    EXPECT_EQ (rig.samples.sample (3), nullptr);
    rig.useMachine (3, "rm_play");
    EXPECT_EQ (rig.samples.label (3), "MISSING");
}

TEST (SampleDocument, BankElementComesAndGoesWithTheSlots)
{
    const auto owned = std::make_unique<SampleRig>();
    auto& rig = *owned;
    rig.document.writeBank();
    EXPECT_FALSE (rig.element ("bank").isValid());
    const auto file = SampleRig::wav (rig.sampleFolder.getChildFile ("tom.wav"));
    store (rig, "bank", 40, file.getFullPathName());
    store (rig, "bank", 41, "/no/such/file.wav");
    rig.useMachine (9, "rm_bank");
    // A running worker could make the forced rebuild before the check below sees it still waiting.
    rig.worker.stop();

    rig.document.readBank();
    EXPECT_EQ (rig.samples.bankFile (40), file);
    EXPECT_NE (rig.samples.bankSample (40), nullptr);
    EXPECT_EQ (rig.samples.bankFile (41), juce::File ("/no/such/file.wav"));
    EXPECT_EQ (rig.samples.bankSample (41), nullptr);
    // Track 9 plays from the bank, so new bank contents reach it only through a rebuild, though
    // its machine stays the same.
    EXPECT_TRUE (rig.machines.rebuildForced (9));

    rig.host.tree.state.removeChild (rig.element ("bank"), nullptr);
    // No element means an empty bank: both slots are cleared, the one with the missing file
    // included.
    rig.document.readBank();
    EXPECT_EQ (rig.samples.bankFile (40), juce::File());
    EXPECT_EQ (rig.samples.bankFile (41), juce::File());

    rig.samples.loadBankSlot (3, file);
    const auto root = rig.host.tree.state;
    EXPECT_EQ (root.getChild (root.getNumChildren() - 1).getType().toString(), "bank") << "created at the end";
}
