// The preset lists' reads kept per file: a file is read again only once its size,
// modification time, inode or change time changed, or while its time has not settled;
// the sound lists of the patch browser read each preset once across openings and keep
// its sounds; what is too much to read at once is read off the message thread.
#include "machines/ParamIds.h"
#include "project/PresetDigests.h"
#include "project/ProcessorHarness.h"
#include "tests/project/FileFixtures.h"

#include <gtest/gtest.h>

using namespace tarvo;
using namespace tarvo::test;

namespace
{
// Counts how often preset files are really read, through reads(), while files are changed in
// controlled ways. writePreset dates files two days back so that they count as settled, and the
// Digests fixture supplies a clock the tests can move. The first tests use a PresetDigests
// directly, asking for the mark, the whole digest or both; the later ones go through a processor's
// sound lists and the digests they share. Reads beyond a byte budget are queued, and a test
// finishes them by hand before collecting them.
const juce::Time kLongAgo = juce::Time::getCurrentTime() - juce::RelativeTime::days (2);

juce::String presetText (bool favourite, int stepTrack)
{
    // Texts differing only in the mark, or in a track number of one digit, have the same size;
    // track 12 makes the text one byte longer. The tests rely on both.
    return "<TARVO><mapping favori=\"" + juce::String (favourite ? 1 : 0) + "\"/><patterns><pat i=\"0\"><trk i=\""
           + juce::String (stepTrack) + "\"><st i=\"0\"/></trk></pat></patterns></TARVO>";
}

// A preset file last modified at `time`.
juce::File writePreset (const juce::String& name, const juce::String& text, juce::Time time = kLongAgo)
{
    const auto file = writeText (PresetLibrary::folder().getChildFile (name + ".xml"), text);
    // Set after the write, which itself stamps the file with the current time.
    file.setLastModificationTime (time);
    return file;
}

// Replaces a file's bytes without changing its size or modification time: written in
// place (the same inode), or written beside it and moved over it (another inode).
void replaceKeepingSizeAndTime (const juce::File& file, const juce::String& text, bool inPlace)
{
    // Taken before the replacement, because either way of writing changes it.
    const auto time = file.getLastModificationTime();
    // The new text must have the old length, or the size alone would give the change away.
    ASSERT_EQ (file.getSize(), (juce::int64) text.getNumBytesAsUTF8());
    if (inPlace)
    {
        juce::FileOutputStream out (file);
        ASSERT_TRUE (out.openedOk());
        // FileOutputStream opens an existing file at its end. Without going back to the start and
        // truncating, the text would be appended.
        out.setPosition (0);
        out.truncate();
        out.writeText (text, false, false, nullptr);
    }
    else
    {
        const auto beside = file.getSiblingFile ("beside.tmp");
        writeText (beside, text);
        // The moved file brings its own inode along, which is what sets this way apart from
        // writing in place.
        ASSERT_TRUE (beside.moveFileTo (file));
    }
    file.setLastModificationTime (time);
    // Makes sure the file system restored the time exactly; a rounded time would let the test pass
    // for the wrong reason.
    ASSERT_EQ (file.getLastModificationTime(), time);
}

struct Digests : ::testing::Test
{
    // Declared before digests, so it is initialised before the callback could first read it. The
    // callback reads the member at each call, so a test moves time by changing now.
    juce::Time now = juce::Time::getCurrentTime();
    PresetDigests digests { [this] { return now; } };
};

// A preset whose sound of track 4 is its own, saved as the processor writes it.
juce::String presetWithASound (ProcessorRig& rig, float cutoff)
{
    auto& p = rig.p;
    // Empties every pattern, so no steps left in the rig can affect which tracks the preset uses.
    for (int i = 0; i < PatternBank::kPatterns; ++i)
    {
        p.getPatterns().pattern (i) = seq::Pattern {};
        p.getPatterns().markEdited (i);
    }
    // This changes the rig itself, not just the text returned: later states taken from the same
    // rig keep the cutoff.
    rig.param (ParamIds::cutoff (4)).setValueNotifyingHost (cutoff);
    return p.getState().asXmlText();
}
} // namespace

TEST_F (Digests, AFileReplacedByOneOfTheSameSizeAndTimeIsReadAgain)
{
    // Each pass goes from the mark alone to the whole digest and back to the mark. A kept mark and
    // a kept digest must therefore both be dropped when the file is replaced.
    for (const bool inPlace : { true, false })
    {
        const auto a = writePreset ("A", presetText (false, 1));
        EXPECT_FALSE (digests.favourite (a));
        replaceKeepingSizeAndTime (a, presetText (true, 1), inPlace);
        EXPECT_TRUE (digests.favourite (a)) << (inPlace ? "written in place" : "moved over");
        replaceKeepingSizeAndTime (a, presetText (true, 7), inPlace);
        EXPECT_EQ (digests.digest (a)->stepTracks, 1u << 7) << (inPlace ? "written in place" : "moved over");
        replaceKeepingSizeAndTime (a, presetText (false, 7), inPlace);
        EXPECT_FALSE (digests.favourite (a)) << (inPlace ? "written in place" : "moved over");
    }
}

TEST_F (Digests, WholeReadsBeyondTheBudgetAreLeftToTheReaderAndCollected)
{
    // In this mode queued files wait until finishQueued() is called, which lets the test look at
    // the state before, between and after.
    PresetDigests byHand ([this] { return now; }, DigestReader::Mode::byHand);
    const auto a = writePreset ("A", presetText (true, 1));
    const auto b = writePreset ("B", presetText (false, 2));
    // The budget counts bytes and is passed by reference: reading A uses up exactly its size and
    // leaves 0 for B.
    juce::int64 budget = a.getSize();
    EXPECT_NE (byHand.digest (a, budget), nullptr) << "within the budget: read here";
    EXPECT_EQ (budget, 0);
    // Null means not available yet, unlike a digest with a null document, which is the answer for
    // a file that cannot be read.
    EXPECT_EQ (byHand.digest (b, budget), nullptr) << "beyond it: queued";
    EXPECT_EQ (byHand.digest (b, budget), nullptr) << "queued once";
    EXPECT_EQ (byHand.reads(), 1);
    EXPECT_TRUE (byHand.pending());
    EXPECT_FALSE (byHand.collect()) << "nothing was read yet";

    byHand.finishQueued();
    EXPECT_TRUE (byHand.pending()) << "read, not collected";
    // Finishing a read does not make it visible; collect() takes it in and returns true because
    // something arrived.
    EXPECT_TRUE (byHand.collect());
    EXPECT_FALSE (byHand.pending());
    EXPECT_EQ (byHand.reads(), 2);
    // The budget is still 0, yet the digest is returned: kept results cost nothing.
    const auto kept = byHand.digest (b, budget);
    ASSERT_NE (kept, nullptr);
    EXPECT_EQ (kept->stepTracks, 1u << 2);
    EXPECT_FALSE (byHand.favourite (b));
    EXPECT_EQ (byHand.reads(), 2) << "the reader's read is kept like any other";
}

TEST_F (Digests, AFileIsReadOnceUntilItsSizeOrTimeChanges)
{
    const auto a = writePreset ("A", presetText (true, 1));
    const auto b = writePreset ("B", presetText (false, 2));
    const auto c = writePreset ("C", presetText (false, 3));

    for (int pass = 0; pass < 3; ++pass)
    {
        EXPECT_TRUE (digests.favourite (a));
        EXPECT_FALSE (digests.favourite (b));
        EXPECT_FALSE (digests.favourite (c));
    }
    // Nine questions, three reads: the second and third passes are answered from what was kept.
    EXPECT_EQ (digests.reads(), 3);

    // The whole read once per file; the mark comes from it afterwards.
    for (int pass = 0; pass < 2; ++pass)
        for (const auto& f : { a, b, c })
            EXPECT_NE (digests.digest (f)->document, nullptr);
    EXPECT_EQ (digests.digest (c)->stepTracks, 1u << 3);
    EXPECT_TRUE (digests.favourite (a));
    // Having only the mark is not enough for a digest, so each file is read once more: 3 + 3 = 6.
    // The second pass adds none.
    EXPECT_EQ (digests.reads(), 6);

    // The same size at another time; another size at the same time.
    writePreset ("B", presetText (true, 2), kLongAgo + juce::RelativeTime::seconds (5));
    // Track 12 instead of 3 adds one byte while the time stays the same, so the size alone must
    // reveal the change.
    writePreset ("C", presetText (false, 12), kLongAgo);
    EXPECT_TRUE (digests.favourite (b));
    EXPECT_EQ (digests.digest (c)->stepTracks, 1u << 12);
    EXPECT_TRUE (digests.favourite (a));
    // B and C are read once each, 6 + 2 = 8; A did not change and adds nothing.
    EXPECT_EQ (digests.reads(), 8);
}

TEST_F (Digests, AFileModifiedJustBeforeItsReadIsReadAgainUntilItsTimeSettles)
{
    // Half a second old by the test's clock: a further write could still leave the same time, so
    // the result is not relied on yet.
    const auto a = writePreset ("A", presetText (true, 1), now - juce::RelativeTime::milliseconds (500));
    EXPECT_TRUE (digests.favourite (a));
    EXPECT_TRUE (digests.favourite (a));
    EXPECT_EQ (digests.reads(), 2);
    // The file is now 3.5 seconds old. The next question reads it once more, and that read is
    // kept, so the total stops at 3.
    now += juce::RelativeTime::seconds (3);
    EXPECT_TRUE (digests.favourite (a));
    EXPECT_TRUE (digests.favourite (a));
    EXPECT_EQ (digests.reads(), 3);
}

TEST_F (Digests, MissingFilesAreNotReadAndUnlistedOnesAreForgotten)
{
    EXPECT_FALSE (digests.favourite (PresetLibrary::folder().getChildFile ("Missing.xml")));
    // A missing file still gives a digest object, so the pointer can be followed; only its
    // document is null.
    EXPECT_EQ (digests.digest (PresetLibrary::folder().getChildFile ("Missing.xml"))->document, nullptr);
    EXPECT_EQ (digests.reads(), 0);

    const auto a = writePreset ("A", presetText (true, 1));
    const auto b = writePreset ("B", presetText (false, 2));
    digests.favourite (a);
    digests.favourite (b);
    // Drops what was kept for A. Asking again costs a third read for A and none for B.
    digests.keepOnly ({ b });
    digests.favourite (a);
    digests.favourite (b);
    EXPECT_EQ (digests.reads(), 3);
}

TEST (PresetSounds, EachPresetIsReadOnceAcrossOpeningsAndAChangedOneAgain)
{
    ProcessorRig rig;
    auto& p = rig.p;
    auto& digests = p.getPresets().presetDigests();
    const auto text = presetWithASound (rig, 0.1f);
    const juce::File files[] { writePreset ("One", text), writePreset ("Two", text), writePreset ("Three", text) };

    // Reads are counted from here, so any made while the processor was set up do not matter.
    const int before = digests.reads();
    const auto first = p.getSoundLists().presetSounds();
    EXPECT_EQ (digests.reads() - before, 3);
    // The three files have identical text, yet each gives its own sound: equal sounds of different
    // presets are not merged.
    EXPECT_EQ (first.size(), 3u);
    p.getSoundLists().presetSounds();
    EXPECT_EQ (digests.reads() - before, 3) << "nothing changed: nothing is read";

    // The rig still has its changed cutoff on track 4, so the new text holds two sounds. The list
    // then has 1 + 2 + 1 = 4.
    rig.param (ParamIds::cutoff (6)).setValueNotifyingHost (0.9f);
    writePreset ("Two", p.getState().asXmlText(), kLongAgo + juce::RelativeTime::seconds (1));
    const auto again = p.getSoundLists().presetSounds();
    EXPECT_EQ (digests.reads() - before, 4);
    EXPECT_EQ (again.size(), 4u) << "the changed preset gives its new sound";
    EXPECT_FALSE (PresetSaving::isFavourite (files[0]));
    EXPECT_EQ (digests.reads() - before, 4) << "the top bar's favourite marks come from the same reads";
}

TEST (PresetSounds, EachPresetsSoundsAreKeptAcrossOpeningsUntilItsFileChanges)
{
    ProcessorRig rig;
    auto& lists = rig.p.getSoundLists();
    const auto text = presetWithASound (rig, 0.1f);
    writePreset ("One", text);
    writePreset ("Two", text);
    const auto first = lists.presetSounds();
    ASSERT_EQ (first.size(), 2u);

    // Another opening, then a whole load (which writes ".dernier" beside the presets).
    const auto again = lists.presetSounds();
    ASSERT_EQ (again.size(), 2u);
    // Compares addresses, not contents. first still holds the earlier sounds, so a rebuilt one
    // could not reuse the same address.
    EXPECT_EQ (again[0].sound.get(), first[0].sound.get()) << "kept, not built again";
    EXPECT_EQ (again[1].sound.get(), first[1].sound.get());
    // Loading changes the processor's own state, but the preset files keep theirs, so the kept
    // sounds must survive it.
    ASSERT_TRUE (rig.p.getPresetLoading().load (PresetLibrary::folder().getChildFile ("One.xml"), PresetPart::whole));
    const auto afterLoad = lists.presetSounds();
    ASSERT_EQ (afterLoad.size(), 2u);
    EXPECT_EQ (afterLoad[0].sound.get(), first[0].sound.get());
    EXPECT_EQ (afterLoad[1].sound.get(), first[1].sound.get());

    // Again only track 4 has a sound of its own, so the count stays at two and only the second
    // entry differs.
    writePreset ("Two", presetWithASound (rig, 0.8f), kLongAgo + juce::RelativeTime::seconds (1));
    const auto changed = lists.presetSounds();
    ASSERT_EQ (changed.size(), 2u);
    EXPECT_EQ (changed[0].sound.get(), first[0].sound.get()) << "the unchanged preset keeps its sounds";
    EXPECT_NE (changed[1].sound.get(), first[1].sound.get()) << "the changed one gives its new sound";
}

TEST (PresetSounds, PresetsBeyondTheInlineBudgetFillTheListInOnceRead)
{
    ProcessorRig rig;
    auto& lists = rig.p.getSoundLists();
    const auto text = presetWithASound (rig, 0.3f);
    for (const auto* name : { "One", "Two", "Three" })
        writePreset (name, text);
    // All three files have the same text and so the same size; a budget of one file allows one
    // read and leaves two to the queue.
    const juce::int64 one = PresetLibrary::folder().getChildFile ("One.xml").getSize();
    lists.setInlineBytes (one);

    bool pending = false;
    EXPECT_EQ (lists.presetSoundsSoFar (nullptr, pending).size(), 1u) << "one preset read here";
    // pending started as false, so the call itself must have set it; the next one after the reads
    // arrive must clear it again.
    EXPECT_TRUE (pending);
    EXPECT_TRUE (lists.presetsPending());

    // Completes the two queued reads. presetReadsArrived() then reports them, and the list grows
    // from 1 to 3.
    rig.p.getPresets().presetDigests().finishQueued();
    EXPECT_TRUE (lists.presetReadsArrived());
    EXPECT_EQ (lists.presetSoundsSoFar (nullptr, pending).size(), 3u);
    EXPECT_FALSE (pending);
    EXPECT_FALSE (lists.presetsPending());
}
