// Importing presets and preset packs: where each entry lands, what is passed over, never
// overwriting, never writing outside the two folders, and packs that cannot be imported.
#include "project/ImportJob.h"
#include "project/PackImport.h"
#include "tests/project/FileFixtures.h"
#include "tests/project/FullDisk.h"

#include <gtest/gtest.h>

#include <thread>
#include <unistd.h>

using namespace tarvo::test;
using korvel::importPresets;

namespace
{
struct Folders
{
    juce::File presets = home().getChildFile ("Music/presets");
    juce::File samples = presets.getChildFile ("Samples");

    korvel::ImportResult import (const juce::File& f, const korvel::ImportLimits& limits = {})
    {
        return importPresets (f, presets, samples, limits);
    }
};

void expectCounts (const korvel::ImportResult& r, int presets, int samples, int ignored, const juce::String& error)
{
    EXPECT_EQ (r.presets, presets);
    EXPECT_EQ (r.samples, samples);
    EXPECT_EQ (r.ignored, ignored);
    EXPECT_EQ (r.error, error);
}
} // namespace

TEST (PackImport, APackLandsFlatPresetsAndSampleTreesAndSkipsTheRest)
{
    Folders f;
    const auto pack = writeZip (home().getChildFile ("pack.zip"),
                                { textEntry ("Top.xml", "<TARVO/>"), textEntry ("Pack/Inner/Deep.XML", "<TARVO/>"),
                                  textEntry ("Pack/Samples/Kits/kick.wav", "k"), textEntry ("samples/hat.wav", "h"),
                                  textEntry ("readme.txt", "r"), textEntry ("__MACOSX/._Top.xml", "m"),
                                  textEntry (".hidden.xml", "h"), textEntry ("Pack/.git/x.xml", "g"),
                                  textEntry ("Pack\\Win.xml", "<TARVO/>"), textEntry ("Folder/", "") });
    const auto first = f.import (pack);
    expectCounts (first, 3, 2, 0, "");
    EXPECT_EQ (filesBelow (f.presets), "Deep.XML, Samples/Kits/kick.wav, Samples/hat.wav, Top.xml, Win.xml");
    EXPECT_EQ (first.written.size(), 5);
    EXPECT_EQ (f.samples.getChildFile ("Kits/kick.wav").loadFileAsString(), "k");

    f.presets.getChildFile ("Top.xml").replaceWithText ("changed by the user");
    expectCounts (f.import (pack), 0, 0, 5, "");
    EXPECT_EQ (f.presets.getChildFile ("Top.xml").loadFileAsString(), "changed by the user");
}

TEST (PackImport, APresetFileIsCopiedOnceWithoutBeingOpened)
{
    Folders f;
    const auto chosen = writeText (home().getChildFile ("mine.XML"), "not even a state document");
    expectCounts (f.import (chosen), 1, 0, 0, "");
    expectCounts (f.import (chosen), 0, 0, 1, "");
    expectCounts (f.import (home().getChildFile ("gone.xml")), 0, 0, 0, "cannot copy gone.xml");
}

TEST (PackImport, CraftedNamesWriteNothingOutsideTheirFolders)
{
    Folders f;
    const auto outside = juce::File::createTempFile ("tarvo-outside");
    const auto pack = writeZip (home().getChildFile ("crafted.zip"),
                                { textEntry ("Samples/" + outside.getFullPathName() + "/x", "1"),
                                  textEntry ("Samples/~/x", "2"), textEntry ("~x.xml", "3"),
                                  textEntry ("../x.xml", "4"), textEntry ("Samples/../../x.wav", "5"),
                                  textEntry ("good.xml", "6") });
    const auto before = filesBelow (home());
    const auto r = f.import (pack);
    expectCounts (r, 2, 1, 0, "cannot write x");
    EXPECT_FALSE (outside.exists());
    EXPECT_FALSE (home().getChildFile ("x").exists());
    for (const auto& written : r.written)
        EXPECT_TRUE (written.isAChildOf (f.presets)) << written.getFullPathName();
    EXPECT_EQ (filesBelow (f.presets), "Samples/~/x, good.xml, ~x.xml") << "a \"~\" first is a name in its folder";
    for (const auto& written : r.written)
        written.deleteFile();
    EXPECT_EQ (filesBelow (home()), before) << "nothing else was written in HOME";

    const auto tilde = writeText (home().getChildFile ("in/~x.xml"), "t");
    const auto copied = f.import (tilde);
    expectCounts (copied, 1, 0, 0, "");
    ASSERT_EQ (copied.written.size(), 1);
    EXPECT_EQ (copied.written[0].getFullPathName(), f.presets.getFullPathName() + "/~x.xml");
    EXPECT_EQ (copied.written[0].loadFileAsString(), "t");
}

TEST (PackImport, PacksThatCannotBeImportedLoseNothing)
{
    Folders f;
    writeText (f.presets.getChildFile ("Kept.xml"), "kept");
    const juce::String notAPack = "not a preset pack: ";

    expectCounts (f.import (writeText (home().getChildFile ("notes.txt"), "hello")), 0, 0, 0, notAPack + "notes.txt");

    const auto good = writeZip (home().getChildFile ("good.zip"), { textEntry ("A.xml", "<TARVO/>") });
    juce::MemoryBlock bytes;
    good.loadFileAsData (bytes);
    const auto broken = home().getChildFile ("broken.zip");
    broken.replaceWithData (bytes.getData(), bytes.getSize() - 30);
    expectCounts (f.import (broken), 0, 0, 0, notAPack + "broken.zip");

    std::vector<ZipEntry> many;
    for (int i = 0; i < 5000; ++i)
        many.push_back (textEntry ("p" + juce::String (i) + ".xml", "x"));
    expectCounts (f.import (writeZip (home().getChildFile ("many.zip"), many, 0)), 0, 0, 0,
                  "not a preset pack (more than 4096 entries): many.zip");

    juce::MemoryBlock zeros (8 << 20, true);
    const auto bomb = writeZip (home().getChildFile ("bomb.zip"), { { "Samples/bomb.wav", zeros }, textEntry ("B.xml", "b") });
    korvel::ImportLimits small;
    small.maxEntryBytes = 1 << 20;
    expectCounts (f.import (bomb, small), 1, 0, 0, "cannot write bomb.wav");
    EXPECT_FALSE (f.samples.getChildFile ("bomb.wav").exists());

    EXPECT_EQ (f.presets.getChildFile ("Kept.xml").loadFileAsString(), "kept");
    EXPECT_EQ (filesBelow (f.presets), "B.xml, Kept.xml");
}

// A name that is nothing once its folders are taken away, or only spaces and dots, names
// no file: the entry is refused (the pack counts as failed) and no folder becomes a file.
TEST (PackImport, AnEntryWithoutAFileNameIsRefused)
{
    const char* const kNames[] = { "Pack/Samples/Kits/  ", "Samples/Kits/ . ", "Samples/Kits/ .", "Samples/ " };
    for (const char* name : kNames)
    {
        Folders f;
        f.presets.deleteRecursively();
        const auto pack = writeZip (home().getChildFile ("blank.zip"),
                                    { textEntry (name, "b"), textEntry ("Samples/Kits/k.wav", "k"), textEntry ("A.xml", "<TARVO/>") });
        const auto r = f.import (pack);
        EXPECT_EQ (r.error, "cannot write " + juce::String (name)) << "[" << name << "]";
        EXPECT_EQ (r.samples, 1) << "[" << name << "]";
        EXPECT_EQ (r.presets, 1) << "[" << name << "]";
        EXPECT_EQ (filesBelow (f.presets), "A.xml, Samples/Kits/k.wav") << "[" << name << "]";
        for (const auto& written : r.written)
            EXPECT_TRUE (written.existsAsFile()) << written.getFullPathName();
    }

    Folders f;
    const auto r = f.import (writeZip (home().getChildFile ("blank-folder.zip"), { textEntry ("Samples/  /s.wav", "s") }));
    ASSERT_EQ (r.written.size(), 1);
    EXPECT_EQ (r.written[0].loadFileAsString(), "s") << "the list names the file written";
}

TEST (PackImport, AnEntryLargerThanItClaimsWritesNothing)
{
    Folders f;
    juce::MemoryBlock data (4096, true);
    const auto pack = writeZip (home().getChildFile ("liar.zip"), { { "Samples/liar.wav", data } }, 0);
    juce::MemoryBlock bytes;
    pack.loadFileAsData (bytes);
    // The central directory's uncompressed size of the only entry: claim 100 bytes.
    const auto* raw = static_cast<const unsigned char*> (bytes.getData());
    for (size_t i = 0; i + 4 < bytes.getSize(); ++i)
        if (raw[i] == 0x50 && raw[i + 1] == 0x4b && raw[i + 2] == 0x01 && raw[i + 3] == 0x02)
        {
            bytes[i + 24] = 100;
            bytes[i + 25] = 0;
        }
    pack.replaceWithData (bytes.getData(), bytes.getSize());
    const auto r = f.import (pack);
    EXPECT_EQ (r.error, "cannot write liar.wav");
    EXPECT_FALSE (f.samples.getChildFile ("liar.wav").exists());
}

namespace
{
void makeLink (const juce::File& link, const juce::File& target)
{
    link.getParentDirectory().createDirectory();
    ASSERT_EQ (::symlink (target.getFullPathName().toRawUTF8(), link.getFullPathName().toRawUTF8()), 0) << link.getFullPathName();
}

// The import's temporary files, wherever they were left.
juce::String leftovers (const juce::File& folder)
{
    juce::StringArray found;
    for (const auto& f : folder.findChildFiles (juce::File::findFiles, true, "*.part"))
        found.add (f.getFileName());
    return found.joinIntoString (", ");
}
} // namespace

// Links already inside the folders: a dangling one would make the import create its target
// outside, a folder link would write through it. Nothing goes through a link, in or out.
TEST (PackImport, NothingIsWrittenThroughALinkInsideTheFolders)
{
    Folders f;
    const auto outside = home().getChildFile ("outside");
    outside.createDirectory();
    f.samples.createDirectory();
    makeLink (f.samples.getChildFile ("new.wav"), outside.getChildFile ("dangling.wav"));
    makeLink (f.samples.getChildFile ("Kits"), outside);
    makeLink (f.samples.getChildFile ("Deep"), outside.getChildFile ("made/by/import"));
    makeLink (f.samples.getChildFile ("Alias"), f.samples.getChildFile ("Real"));
    f.samples.getChildFile ("Real").createDirectory();
    makeLink (f.presets.getChildFile ("Evil.xml"), outside.getChildFile ("evil.xml"));

    const auto pack = writeZip (home().getChildFile ("links.zip"),
                                { textEntry ("Samples/new.wav", "1"), textEntry ("Samples/Kits/kick.wav", "2"),
                                  textEntry ("Samples/Deep/x.wav", "3"), textEntry ("Samples/Alias/in.wav", "4"),
                                  textEntry ("Evil.xml", "5"), textEntry ("Samples/Fine/ok.wav", "6") });
    const auto r = f.import (pack);
    EXPECT_EQ (r.samples, 1);
    EXPECT_EQ (r.presets, 0);
    EXPECT_TRUE (r.error.startsWith ("cannot write ")) << r.error;
    EXPECT_EQ (filesBelow (outside), "") << "nothing created outside";
    EXPECT_FALSE (outside.getChildFile ("made").exists());
    EXPECT_FALSE (f.samples.getChildFile ("Real/in.wav").exists());
    EXPECT_EQ (f.samples.getChildFile ("Fine/ok.wav").loadFileAsString(), "6");

    const auto chosen = writeText (home().getChildFile ("in/Evil.xml"), "<TARVO/>");
    expectCounts (f.import (chosen), 0, 0, 0, "cannot copy Evil.xml");
    EXPECT_EQ (filesBelow (outside), "");
    EXPECT_EQ (leftovers (home()), "");
}

// A linked sample folder is the user's own choice: the import writes inside its target.
TEST (PackImport, ALinkedSampleFolderItselfIsFollowed)
{
    Folders f;
    const auto disk = home().getChildFile ("disk/Samples");
    disk.createDirectory();
    f.presets.createDirectory();
    makeLink (f.samples, disk);
    expectCounts (f.import (writeZip (home().getChildFile ("p.zip"), { textEntry ("Samples/Kits/a.wav", "a") })), 0, 1, 0, "");
    EXPECT_EQ (disk.getChildFile ("Kits/a.wav").loadFileAsString(), "a");
}

// The instrument's own files and names with control characters are no presets.
TEST (PackImport, OwnFileNamesAndControlCharactersAreNotImported)
{
    Folders f;
    const auto pack = writeZip (home().getChildFile ("own.zip"),
                                { textEntry ("MidiLearn.xml", "<MIDILEARN/>"), textEntry ("Pack/shortcuts.XML", "<SHORTCUTS/>"),
                                  textEntry ("Line\nBreak.xml", "<TARVO/>"), textEntry ("Samples/tab\there.wav", "t"),
                                  textEntry ("Kept.xml", "<TARVO/>") });
    expectCounts (f.import (pack), 1, 0, 0, "");
    EXPECT_EQ (filesBelow (f.presets), "Kept.xml");

    expectCounts (f.import (writeText (home().getChildFile ("in/MidiLearn.xml"), "<MIDILEARN/>")), 0, 0, 0,
                  "not a preset: MidiLearn.xml");
    EXPECT_FALSE (f.presets.getChildFile ("MidiLearn.xml").exists());
}

TEST (PackImport, ACancelBeforeTheStartWritesNothing)
{
    Folders f;
    korvel::ImportProgress progress;
    progress.cancel.store (true);
    const auto pack = writeZip (home().getChildFile ("p.zip"), { textEntry ("A.xml", "a"), textEntry ("B.xml", "b") });
    const auto r = importPresets (pack, f.presets, f.samples, {}, progress);
    EXPECT_TRUE (r.cancelled);
    expectCounts (r, 0, 0, 0, "");
    EXPECT_EQ (filesBelow (f.presets), "");
}

TEST (PackImport, AJobImportsTheChosenFilesInTurnAndSumsThem)
{
    Folders f;
    const auto pack = writeZip (home().getChildFile ("p.zip"), { textEntry ("A.xml", "a"), textEntry ("Samples/s.wav", "s") });
    const auto single = writeText (home().getChildFile ("in/B.xml"), "b");
    const auto broken = writeText (home().getChildFile ("notes.txt"), "not a zip");
    tarvo::ImportJob job ({ pack, single, broken, single }, f.presets, f.samples);
    ASSERT_TRUE (job.waitUntilFinished());
    EXPECT_TRUE (job.finished());
    EXPECT_FLOAT_EQ (job.progress(), 1.0f);
    const auto& r = job.result();
    expectCounts (r, 2, 1, 1, "not a preset pack: notes.txt");
    EXPECT_FALSE (r.cancelled);
    EXPECT_EQ (r.written.size(), 3);
    EXPECT_EQ (filesBelow (f.presets), "A.xml, B.xml, Samples/s.wav");
}

// A cancel, or deleting the job, stops within the entry being written: it leaves nothing
// of that entry, and the entries written before stay whole.
TEST (PackImport, ACancelledJobLeavesOnlyWholeFiles)
{
    Folders f;
    juce::MemoryBlock big (96 << 20, true);
    const auto pack = writeZip (home().getChildFile ("big.zip"),
                                { textEntry ("A.xml", "<TARVO/>"), { "Samples/big.wav", big }, textEntry ("Z.xml", "z") }, 1);
    for (const bool byDeleting : { false, true })
    {
        f.presets.deleteRecursively();
        auto job = std::make_unique<tarvo::ImportJob> (juce::Array<juce::File> { pack }, f.presets, f.samples);
        while (! job->finished() && job->progress() < 0.1f)
            std::this_thread::yield();
        if (byDeleting)
            job.reset();
        else
        {
            job->cancel();
            ASSERT_TRUE (job->waitUntilFinished());
            EXPECT_TRUE (job->result().cancelled);
            EXPECT_EQ (job->result().error, "");
        }
        EXPECT_EQ (f.presets.getChildFile ("A.xml").loadFileAsString(), "<TARVO/>");
        EXPECT_FALSE (f.samples.getChildFile ("big.wav").exists());
        EXPECT_FALSE (f.presets.getChildFile ("Z.xml").exists());
        EXPECT_EQ (leftovers (home()), "");
    }
}

namespace
{
// Keeps every fraction the import reports with the number of sample files written by
// then in a folder, and asks for a cancel at the first report past `cancelAbove`.
struct WatchedProgress : korvel::ImportProgress
{
    explicit WatchedProgress (juce::File folder, float cancelAt = 2.0f) : written (std::move (folder)), cancelAbove (cancelAt) {}

    void report (float done) override
    {
        reports.push_back ({ written.getNumberOfChildFiles (juce::File::findFiles, "*.wav"), done });
        if (done > cancelAbove)
            cancel.store (true);
        ImportProgress::report (done);
    }

    juce::File written;
    float cancelAbove;
    std::vector<std::pair<int, float>> reports;
};

// A pack of 39 one-byte samples, then a 4 MB one.
juce::File smallSamplesThenABigOne (const juce::String& smallFolder, const juce::String& bigFolder)
{
    std::vector<ZipEntry> entries;
    for (int i = 0; i < 39; ++i)
        entries.push_back (textEntry (smallFolder + "s" + juce::String (i).paddedLeft ('0', 2) + ".wav", "s"));
    entries.push_back ({ bigFolder + "zz.wav", juce::MemoryBlock (4 << 20, true) });
    return writeZip (home().getChildFile ("mixed.zip"), entries, 0);
}

// The pack's last entry claims 100 bytes in the central directory.
void claimFewerBytesInTheLastEntry (const juce::File& pack)
{
    juce::MemoryBlock bytes;
    pack.loadFileAsData (bytes);
    const auto* raw = static_cast<const unsigned char*> (bytes.getData());
    size_t last = 0;
    for (size_t i = 0; i + 4 < bytes.getSize(); ++i)
        if (raw[i] == 0x50 && raw[i + 1] == 0x4b && raw[i + 2] == 0x01 && raw[i + 3] == 0x02)
            last = i;
    const unsigned char claimed[] = { 100, 0, 0, 0 };
    bytes.copyFrom (claimed, (int) (last + 24), sizeof (claimed));
    pack.replaceWithData (bytes.getData(), bytes.getSize());
}
} // namespace

// Each entry passed moves the fraction as far as its share of the entries, however few
// bytes it holds, and the bytes of a large one move it while they are written.
TEST (PackImport, TheProgressFollowsTheEntriesAsWellAsTheBytes)
{
    Folders f;
    const auto pack = smallSamplesThenABigOne ("Samples/Deep/", "Samples/Deep/");
    WatchedProgress progress (f.samples.getChildFile ("Deep"));
    const auto r = importPresets (pack, f.presets, f.samples, {}, progress);
    ASSERT_EQ (r.samples, 40);
    ASSERT_FALSE (progress.reports.empty());
    float last = 0.0f;
    int duringTheBigOne = 0;
    for (const auto& [written, done] : progress.reports)
    {
        EXPECT_GE (done, last) << "never back";
        EXPECT_GE (done, 0.5f * (float) written / 40.0f - 1.0e-6f) << written << " entries written";
        duringTheBigOne += written == 39 ? 1 : 0;
        last = done;
    }
    EXPECT_GT (duringTheBigOne, 100) << "a report per buffer of the big entry";
    EXPECT_FLOAT_EQ (last, 1.0f);
}

// The folders made for an entry that fails or is cancelled go, deepest first, while
// empty; a folder that was there before, and the entries written before, stay.
TEST (PackImport, AFailedOrCancelledEntryLeavesNoFolderMadeForIt)
{
    for (const bool cancelled : { false, true })
    {
        SCOPED_TRACE (cancelled ? "cancelled while written" : "failed: larger than it claims");
        Folders f;
        f.presets.deleteRecursively();
        const auto before = f.samples.getChildFile ("Before");
        ASSERT_TRUE (before.createDirectory());
        const auto pack = smallSamplesThenABigOne ("Samples/Small/", "Samples/Before/New/Deeper/");
        if (! cancelled)
            claimFewerBytesInTheLastEntry (pack);
        WatchedProgress progress (f.samples.getChildFile ("Small"), cancelled ? 0.6f : 2.0f);
        const auto r = importPresets (pack, f.presets, f.samples, {}, progress);
        EXPECT_EQ (r.cancelled, cancelled);
        EXPECT_EQ (r.samples, 39);
        EXPECT_EQ (r.error, cancelled ? "" : "cannot write zz.wav");
        EXPECT_TRUE (before.isDirectory()) << "there before";
        EXPECT_FALSE (before.getChildFile ("New").exists()) << "made for the entry";
        EXPECT_EQ (f.samples.getChildFile ("Small").getNumberOfChildFiles (juce::File::findFiles), 39);
        EXPECT_EQ (leftovers (home()), "");
    }
}

namespace
{
constexpr int kSampleBytes = 64;
const juce::String kPreset = "<TARVO/>";

// 3 presets, then 400 samples hit1.wav... hit400.wav of kSampleBytes each.
juce::File presetsThenSamples (const juce::File& file)
{
    std::vector<ZipEntry> entries;
    for (const char* name : { "A.xml", "B.xml", "C.xml" })
        entries.push_back (textEntry (name, kPreset));
    for (int i = 1; i <= 400; ++i)
        entries.push_back (textEntry ("Samples/hit" + juce::String (i) + ".wav", juce::String::repeatedString ("s", kSampleBytes)));
    return writeZip (file, entries, 1);
}

void expectFirstFailure (const korvel::ImportResult& r, const juce::String& what, const juce::String& name, const juce::String& reason)
{
    EXPECT_EQ (r.firstFailure.what, what);
    EXPECT_EQ (r.firstFailure.name, name);
    EXPECT_EQ (r.firstFailure.reason, reason);
}
} // namespace

// A disk that fills after 100 samples: the import stops at the first entry it cannot
// write and counts what it did not try, the other chosen files' entries too; what was
// written stays whole and the failing entry leaves nothing.
TEST (PackImport, AFullDiskStopsTheImportAndSaysWhereAndWhy)
{
    Folders f;
    const auto pack = presetsThenSamples (home().getChildFile ("hits.zip"));
    const auto later = writeText (home().getChildFile ("in/Later.xml"), kPreset);
    const tarvo::test::FullDiskAfter disk (3 * kPreset.length() + 100 * kSampleBytes);
    tarvo::ImportJob job ({ pack, later }, f.presets, f.samples);
    ASSERT_TRUE (job.waitUntilFinished());
    const auto& r = job.result();
    expectCounts (r, 3, 100, 0, "cannot write hit101.wav");
    EXPECT_EQ (r.failed, 1);
    EXPECT_TRUE (r.stopped);
    EXPECT_EQ (r.notTried, 299 + 1);
    expectFirstFailure (r, "cannot write ", "hit101.wav", "no space left on the disk");
    EXPECT_EQ (f.samples.getNumberOfChildFiles (juce::File::findFiles), 100);
    EXPECT_EQ (f.samples.getChildFile ("hit100.wav").getSize(), kSampleBytes);
    EXPECT_FALSE (f.samples.getChildFile ("hit101.wav").exists());
    EXPECT_FALSE (f.presets.getChildFile ("Later.xml").exists());
    EXPECT_EQ (leftovers (home()), "");
}

// A full disk after an entry that failed for a reason of its own: the first failure stays
// the one named, and the result says why the import stopped, at its last entry as before.
TEST (PackImport, AFullDiskAfterAnEarlierFailureSaysWhyItStopped)
{
    for (const int after : { 0, 2 })
    {
        SCOPED_TRACE (juce::String (after) + " entries after the one the disk stops");
        Folders f;
        f.presets.deleteRecursively();
        std::vector<ZipEntry> entries { textEntry ("A.xml", kPreset), textEntry ("Samples/ . ", "x"), textEntry ("Samples/b.wav", "b") };
        for (int i = 0; i < after; ++i)
            entries.push_back (textEntry ("Samples/after" + juce::String (i) + ".wav", "a"));
        const auto pack = writeZip (home().getChildFile ("late.zip"), entries, 1);
        const tarvo::test::FullDiskAfter disk (kPreset.length());
        const auto r = f.import (pack);
        EXPECT_EQ (r.presets, 1);
        EXPECT_EQ (r.failed, 2);
        EXPECT_TRUE (r.stopped);
        EXPECT_EQ (r.stopReason, "no space left on the disk");
        EXPECT_EQ (r.notTried, after);
        expectFirstFailure (r, "cannot write ", "Samples/ . ", "it names no file");
        EXPECT_EQ (r.error, "cannot write b.wav");
        EXPECT_EQ (filesBelow (f.presets), "A.xml");
    }
}

namespace
{
// A sub-folder of the sample folder that root can write in all the same.
void lockFolder (const juce::File& folder)
{
    folder.createDirectory();
    ::chmod (folder.getFullPathName().toRawUTF8(), 0555);
}
} // namespace

// Entries that cannot be written for a reason of their own: each is counted, the first is
// named as the user finds it with the system's reason, and the import goes on.
TEST (PackImport, EachFailingEntryIsCountedAndTheFirstSaysWhy)
{
    const auto longFolder = juce::String::repeatedString ("a", 5000);
    const struct
    {
        const char* what;
        juce::String entry;
        void (*prepare) (const Folders&);
        juce::String name, reason;
        bool rootWritesAnyway;
    } cases[] = {
        { "a 5,000-letter folder", "Samples/" + longFolder + "/x.wav", [] (const Folders&) {}, longFolder + "/x.wav",
          "the name is too long", false },
        { "a file where a folder goes", "Pack/Samples/Kits/k.wav",
          [] (const Folders& f) { writeText (f.samples.getChildFile ("Kits"), "a file"); }, "Kits/k.wav", "a file is in its way", false },
        { "a read-only folder", "Samples/Locked/l.wav", [] (const Folders& f) { lockFolder (f.samples.getChildFile ("Locked")); },
          "Locked/l.wav", "no permission", true },
    };
    for (const auto& c : cases)
    {
        if (c.rootWritesAnyway && ::geteuid() == 0)
            continue;
        Folders f;
        f.presets.deleteRecursively();
        c.prepare (f);
        const auto pack = writeZip (home().getChildFile ("failing.zip"),
                                    { textEntry ("A.xml", kPreset), textEntry (c.entry, "first"), textEntry ("Samples/ok.wav", "ok"),
                                      textEntry (c.entry, "again") });
        const auto r = f.import (pack);
        EXPECT_EQ (r.presets, 1) << c.what;
        EXPECT_EQ (r.samples, 1) << c.what << ": the import went on";
        EXPECT_EQ (r.failed, 2) << c.what;
        EXPECT_FALSE (r.stopped) << c.what;
        expectFirstFailure (r, "cannot write ", c.name, c.reason);
        EXPECT_EQ (r.error, "cannot write " + c.name.fromLastOccurrenceOf ("/", false, false)) << c.what;
        EXPECT_EQ (leftovers (home()), "") << c.what;
    }

    Folders f;
    const auto notes = writeText (home().getChildFile ("junk.zip"), "not a zip");
    const auto r = f.import (notes);
    EXPECT_EQ (r.failed, 1);
    expectFirstFailure (r, "not a preset pack: ", "junk.zip", "");
}

namespace
{
// A pack of the entries with `raw` as the name of the one named `standIn`, byte for byte:
// the framework's writer takes only text, so the stand-in (as many bytes, found nowhere
// else) is replaced in the local header and the central directory alike.
juce::File writeZipWithRawName (const juce::File& file, const std::vector<ZipEntry>& entries, const juce::String& standIn,
                                const std::string& raw)
{
    writeZip (file, entries, 0);
    juce::MemoryBlock bytes;
    file.loadFileAsData (bytes);
    std::string zip (static_cast<const char*> (bytes.getData()), bytes.getSize());
    const auto from = standIn.toStdString();
    EXPECT_EQ (from.size(), raw.size());
    int replaced = 0;
    for (auto at = zip.find (from); at != std::string::npos; at = zip.find (from, at + raw.size()), ++replaced)
        zip.replace (at, raw.size(), raw);
    EXPECT_EQ (replaced, 2) << standIn;
    file.replaceWithData (zip.data(), zip.size());
    return file;
}

// Each byte of 0x80 or above, and each control byte, as U+FFFD: how a name of bad bytes is shown.
juce::String shownWithReplacements (const std::string& raw)
{
    juce::String shown;
    for (const char c : raw)
        shown += (unsigned char) c >= 0x80 || (unsigned char) c < 0x20 ? juce::String (juce::CharPointer_UTF8 ("\xef\xbf\xbd"))
                                                                      : juce::String::charToString (c);
    return shown;
}

juce::String foldersBelow (const juce::File& folder)
{
    juce::StringArray names;
    for (const auto& f : folder.findChildFiles (juce::File::findDirectories, true, "*"))
        names.add (f.getRelativePathFrom (folder));
    names.sort (false);
    return names.joinIntoString (", ");
}
} // namespace

// A name whose bytes are not well-formed UTF-8, in a folder part or in the file's own name,
// is refused and counted with its reason; nothing is made for it, and the entries beside it,
// one named as the framework would misread the bad one among them, land under exactly their
// names. A NUL is a control character: passed over, unless the name is not readable text
// besides.
TEST (PackImport, AnEntryWhoseNameIsNotReadableTextIsRefused)
{
    const struct
    {
        const char* what;
        std::string raw;
        bool refused;
    } cases[] = {
        { "an overlong '/' in a folder", "Samples/d\xc0\xaf/y.wav", true },
        { "an overlong '1' in a preset's name", "pre\xe0\x80\xb1.xml", true },
        { "an overlong NUL", "Samples/nul\xc0\x80.wav", true },
        { "a surrogate", "Samples/s\xed\xa0\x80.wav", true },
        { "beyond U+10FFFF in a folder", "Samples/\xf4\x90\x80\x80/b.wav", true },
        { "a cut character in a preset's folder", "Pack\xe2\x82/cut.xml", true },
        { "a cut character at the end", "Samples/x.wa\xe2\x82", true },
        { "a lone continuation byte", "Samples/lone\x80.wav", true },
        { "a lone lead byte", "Samples/lead\xc3.wav", true },
        { "a NUL", std::string ("Samples/nul\0x.wav", 17), false },
        { "a control character beside a lone lead byte", "Samples/ctl\x01\xc3.wav", true },
        { "a NUL before a lone lead byte in a preset's name", std::string ("pre\0\xc3.xml", 9), true },
    };
    const auto utf8 = [] (const char* text) { return juce::String (juce::CharPointer_UTF8 (text)); };
    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.what);
        Folders f;
        f.presets.deleteRecursively();
        std::string standIn = c.raw;
        for (auto& b : standIn)
            b = (unsigned char) b >= 0x80 || b < 0x20 ? '%' : b;
        const auto pack = writeZipWithRawName (home().getChildFile ("bad-name.zip"),
                                               { textEntry ("A.xml", kPreset), textEntry ("Samples/d/y.wa", "misread"),
                                                 textEntry (standIn, "bad"), textEntry (utf8 ("Samples/Caf\xc3\xa9/\xc3\xa9.wav"), "e"),
                                                 textEntry (utf8 ("x\xef\xbf\xbd.xml"), kPreset) },
                                               standIn, c.raw);
        const auto r = f.import (pack);
        EXPECT_EQ (r.presets, 2);
        EXPECT_EQ (r.samples, 2);
        EXPECT_EQ (r.failed, c.refused ? 1 : 0);
        if (c.refused)
            expectFirstFailure (r, "cannot write ", shownWithReplacements (c.raw), "the name is not readable text");
        EXPECT_EQ (filesBelow (f.presets), utf8 ("A.xml, Samples/Caf\xc3\xa9/\xc3\xa9.wav, Samples/d/y.wa, x\xef\xbf\xbd.xml"));
        EXPECT_EQ (foldersBelow (f.presets), utf8 ("Samples, Samples/Caf\xc3\xa9, Samples/d"));
        ASSERT_EQ (r.written.size(), 4);
        for (const auto& written : r.written)
            EXPECT_TRUE (written.existsAsFile()) << written.getFullPathName();
    }
}
