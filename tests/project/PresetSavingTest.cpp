// Saving presets: versions (kept per preset, pruned to 20, never lost within a second),
// frozen takes, atomic writes, names, rename, favourites, the trash and ".dernier".
#include "project/FileNames.h"
#include "project/FolderPaths.h"
#include "project/PresetVersions.h"
#include "project/XmlFiles.h"
#include "project/ProcessorHarness.h"
#include "tests/project/FileFixtures.h"

#include <gtest/gtest.h>

#include <csignal>
#include <sys/resource.h>

using namespace tarvo;
using namespace tarvo::test;
using Naming = PresetSaving::Naming;

namespace
{
juce::File presetFolder() { return PresetLibrary::folder(); }

// Lists the versions that belong to one preset, filtered by name because presets in the same
// folder can have versions side by side. They are sorted since findChildFiles promises no order
// and the tests compare whole lists.
juce::StringArray versionNames (const juce::File& preset)
{
    juce::StringArray names;
    for (const auto& f : versions::folderOf (preset).findChildFiles (juce::File::findFiles, false, "*.xml"))
        if (versions::isVersionOf (f.getFileName(), preset.getFileNameWithoutExtension()))
            names.add (f.getFileName());
    names.sort (false);
    return names;
}

// The version files that appeared between two listings.
juce::String newVersion (const juce::StringArray& before, const juce::StringArray& after)
{
    // Looks only at names that were added, so a version pruned by the same save does not disturb
    // the result. An empty string means that the save made no version.
    for (const auto& name : after)
        if (! before.contains (name))
            return name;
    return {};
}

// Writes a take file into the instance's scratch folder and loads it onto the track.
juce::File recordTake (TarvoAudioProcessor& p, int track, const juce::String& name, float level)
{
    // The constant level gives each take its own content, so tests can tell by comparing files
    // which take a copy came from.
    const auto file = p.getTakes().folder (presetFolder()).getChildFile (name);
    writeConstantWav (file, 0.05, 48000.0, { level });
    EXPECT_TRUE (p.getSamples().loadSample (track, file, false));
    return file;
}

// Whole-process file-size limit for the rest of a scope: writes beyond it fail.
struct FileSizeLimit
{
    explicit FileSizeLimit (rlim_t bytes)
    {
        getrlimit (RLIMIT_FSIZE, &saved);
        // By default SIGXFSZ ends the process. Once it is ignored, a write past the limit returns
        // an error instead, which is the failure the tests want to see.
        std::signal (SIGXFSZ, SIG_IGN);
        rlimit limit = saved;
        // Only the soft limit is lowered. The hard limit stays as it was, so the destructor can
        // raise the soft one again without special rights.
        limit.rlim_cur = bytes;
        setrlimit (RLIMIT_FSIZE, &limit);
    }
    ~FileSizeLimit() { setrlimit (RLIMIT_FSIZE, &saved); }
    rlimit saved {};
};
} // namespace

TEST (PresetVersions, NamesMatchOnlyTheirOwnPreset)
{
    // A version is the preset's name, " - ", a date, a six-digit time, an optional number from 2
    // up in brackets and a lower-case ".xml". For "Kit - Live - 2026-12-13 142000.xml" and the
    // preset "Kit", what follows the name starts with "Live" instead of a date, so it belongs to
    // "Kit - Live" alone.
    struct Case
    {
        const char* file;
        const char* preset;
        bool version;
    } const cases[] = {
        { "Kit - 2026-12-13 142000.xml", "Kit", true },
        { "Kit - 2026-12-13 142000 (2).xml", "Kit", true },
        { "Kit - 2026-12-13 142000 (12).xml", "Kit", true },
        { "Kit - Live - 2026-12-13 142000.xml", "Kit", false },
        { "Kit - Live - 2026-12-13 142000.xml", "Kit - Live", true },
        { "Kit - 2026-12-13 142000.XML", "Kit", false },
        { "Kit - 2026-12-13 1420.xml", "Kit", false },
        { "Kit - 2026-12-13 142000 (1).xml", "Kit", false },
        { "Kit - 2026-12-13 142000 (x).xml", "Kit", false },
        { "Kit2 - 2026-12-13 142000.xml", "Kit", false },
    };
    for (const auto& c : cases)
        EXPECT_EQ (versions::isVersionOf (c.file, c.preset), c.version) << c.file << " / " << c.preset;
}

TEST (PresetSaving, VersionsKeepTheTwentyNewestOfTheSavedPresetOnly)
{
    ProcessorRig rig;
    auto& saving = rig.p.getPresetSaving();
    const auto kit = presetFolder().getChildFile ("Kit.xml");
    const auto live = presetFolder().getChildFile ("Kit - Live.xml");

    // Three saves give two versions, since the first finds no older file to keep.
    for (int i = 0; i < 3; ++i)
        ASSERT_TRUE (saving.save (live));
    const auto liveVersions = versionNames (live);
    ASSERT_EQ (liveVersions.size(), 2) << "the first save makes no version; saves within a second keep one each";

    ASSERT_TRUE (saving.save (kit));
    EXPECT_TRUE (versionNames (kit).isEmpty());
    juce::StringArray made;
    // Twenty-one saves over an existing preset make 21 versions, one more than is kept, so exactly
    // one has to go.
    for (int i = 0; i < 21; ++i)
    {
        // Counting would not do: the last save adds one version and prunes another, which leaves
        // the number at 20. Comparing names before and after still shows the new one.
        const auto before = versionNames (kit);
        ASSERT_TRUE (saving.save (kit));
        made.add (newVersion (before, versionNames (kit)));
        ASSERT_TRUE (made[i].isNotEmpty()) << "save " << i + 2 << " made no version of its own";
    }
    const auto kept = versionNames (kit);
    EXPECT_EQ (kept.size(), versions::kKeptVersions);
    EXPECT_FALSE (kept.contains (made[0])) << "the oldest goes";
    for (int i = 1; i < made.size(); ++i)
        EXPECT_TRUE (kept.contains (made[i])) << made[i];
    // "Kit - Live" starts with the same letters as "Kit", so this also shows that pruning uses the
    // full name match and not a prefix.
    EXPECT_EQ (versionNames (live), liveVersions) << "another preset's versions are not pruned";
}

TEST (PresetSaving, OldestVersionByModificationTimeIsPruned)
{
    ProcessorRig rig;
    const auto kit = presetFolder().getChildFile ("Kit.xml");
    const auto folder = versions::folderOf (kit);
    // No save has run yet, so the version folder is made by hand.
    folder.createDirectory();
    // A day back, so that all twenty prepared files, the latest only 19 minutes after this, are
    // older than the version the test itself makes.
    const auto base = juce::Time::getCurrentTime() - juce::RelativeTime::days (1);
    // For i = 0 the name ends in 59 and the time is the oldest; for i = 19 it ends in 40 and the
    // time is the newest. Pruning by name would remove 40, pruning by time removes 59.
    for (int i = 0; i < 20; ++i)
    {
        // Names in the opposite order to their times.
        const auto f = writeText (folder.getChildFile ("Kit - 2020-01-01 0000" + juce::String (59 - i) + ".xml"), "<TARVO/>");
        f.setLastModificationTime (base + juce::RelativeTime::minutes (i));
    }
    // The first save only creates the preset. The second turns it into version 21 and so sets off
    // the pruning.
    ASSERT_TRUE (rig.p.getPresetSaving().save (kit));
    ASSERT_TRUE (rig.p.getPresetSaving().save (kit));
    EXPECT_EQ (versionNames (kit).size(), versions::kKeptVersions);
    EXPECT_FALSE (folder.getChildFile ("Kit - 2020-01-01 000059.xml").exists());
    EXPECT_TRUE (folder.getChildFile ("Kit - 2020-01-01 000040.xml").exists());
}

TEST (PresetSaving, SaveWritesCrlfTextTheCurrentPresetAndTheLastPresetFile)
{
    ProcessorRig rig;
    rig.set (ParamIds::seqBpm, 133.0f);
    // The undo state learns of a change only when it ticks. Without this the preset would not
    // count as modified, and the check after the save would prove nothing.
    rig.p.getUndo().tick (rig.now); // the change is seen
    ASSERT_TRUE (rig.p.getUndo().modified());
    const auto path = rig.p.getPresetSaving().saveNamed ("Groove");
    const auto file = presetFolder().getChildFile ("Groove.xml");
    ASSERT_EQ (path, file.getFullPathName());

    // Read as raw bytes because loadFileAsString would silently drop a byte-order mark.
    juce::MemoryBlock bytes;
    ASSERT_TRUE (file.loadFileAsData (bytes));
    const auto text = bytes.toString();
    EXPECT_TRUE (text.startsWith ("<?xml")) << "no byte-order mark";
    EXPECT_TRUE (text.contains ("\r\n"));
    // With every CR LF pair taken out, any line feed left over would be a bare one.
    EXPECT_FALSE (text.replace ("\r\n", "").containsChar ('\n'));
    EXPECT_EQ (rig.p.getPresets().currentPreset(), file);
    EXPECT_FALSE (rig.p.getUndo().modified());
    EXPECT_EQ (PresetLibrary::lastPresetFile().loadFileAsString(), file.getFullPathName());
    const auto saved = juce::XmlDocument::parse (file);
    ASSERT_NE (saved, nullptr);
    // The preset stores its own name without the extension.
    EXPECT_EQ (saved->getChildByName ("mapping")->getStringAttribute ("preset"), "Groove");
}

TEST (PresetSaving, AFailedWriteLeavesTheOldPresetAndReportsIt)
{
    ProcessorRig rig;
    auto& saving = rig.p.getPresetSaving();
    const auto file = presetFolder().getChildFile ("Keep.xml");
    ASSERT_TRUE (saving.save (file));
    const auto before = file.loadFileAsString();
    // Changes the state so that the new text differs from the old one. Otherwise an overwritten
    // file could pass for an untouched one.
    rig.set (ParamIds::seqBpm, 91.0f);
    Naming outcome = Naming::done;
    {
        // Half the size of the saved preset, so a text of about the same length breaks off
        // partway. The block ends the limit before the results are checked.
        const FileSizeLimit limit ((rlim_t) file.getSize() / 2);
        EXPECT_FALSE (saving.save (file));
        // The same failure for a preset that does not exist yet: nothing may be left under its
        // name. The outcome started as done, so the failure must have been set by this call.
        EXPECT_TRUE (saving.saveNamed ("Other", &outcome).isEmpty());
    }
    EXPECT_EQ (outcome, Naming::failed);
    EXPECT_EQ (file.loadFileAsString(), before);
    EXPECT_FALSE (presetFolder().getChildFile ("Other.xml").exists());
    EXPECT_EQ (rig.p.getPresets().currentPreset(), file) << "the file that was current stays current";
    // The search goes through all subfolders for hidden files named after the two presets, so a
    // half-written temporary file would be found wherever it was left.
    for (const auto& f : presetFolder().findChildFiles (juce::File::findFiles, true, "*"))
        EXPECT_FALSE (f.getFileName().startsWith (".Keep") || f.getFileName().startsWith (".Other")) << f.getFullPathName();
}

TEST (PresetSaving, ASaveWhoseFolderCannotBeMadeChangesNothing)
{
    ProcessorRig rig;
    // A plain file sits where the folder would have to be, so creating the folder fails.
    writeText (presetFolder().getChildFile ("blocked"), "a file, not a folder");
    EXPECT_FALSE (rig.p.getPresetSaving().save (presetFolder().getChildFile ("blocked/Kit.xml")));
    // No save has succeeded in this test, so there is still no current preset and no last preset
    // on record.
    EXPECT_EQ (rig.p.getPresets().currentPreset(), juce::File());
    EXPECT_FALSE (PresetLibrary::lastPresetFile().exists());
}

TEST (PresetSaving, LegalNames)
{
    // Blanks and dots are trimmed at both ends, one ".xml" is removed in any letter case, and
    // slashes, backslashes and colons are dropped. ".xml" gives "xml" because its leading dot goes
    // first and no extension remains. In the last case, 63 letters, a blank and an "x" make 65
    // characters; the cut to 64 ends in the blank, which is trimmed too, leaving 63.
    struct Case
    {
        juce::String typed, legal;
    } const cases[] = {
        { "  ..  My Kit.XML ", "My Kit" },
        { "Kit.xml.xml", "Kit.xml" },
        { "...", "" },
        { "   ", "" },
        { ".xml", "xml" },
        { "a/b\\c:d", "abcd" },
        { "/etc/passwd", "etcpasswd" },
        { "../../escape", "escape" },
        { "~", "~" },
        { "~root", "~root" },
        { " . ~/x", "~x" },
        { juce::String::repeatedString ("n", 100), juce::String::repeatedString ("n", 64) },
        { juce::String::repeatedString ("n", 63) + " x", juce::String::repeatedString ("n", 63) },
    };
    for (const auto& c : cases)
        EXPECT_EQ (PresetSaving::legalName (c.typed), c.legal) << c.typed;
}

TEST (PresetSaving, TypedNamesAreCheckedBeforeAnythingIsWritten)
{
    ProcessorRig rig;
    auto& saving = rig.p.getPresetSaving();
    // Written directly and never saved or loaded, so it is not the current preset and its name
    // counts as taken.
    const auto other = writeText (presetFolder().getChildFile ("Other.xml"), "<TARVO/>");
    Naming outcome = Naming::done;

    EXPECT_TRUE (saving.saveNamed ("Other", &outcome).isEmpty());
    EXPECT_EQ (outcome, Naming::nameTaken);
    EXPECT_EQ (other.loadFileAsString(), "<TARVO/>");

    EXPECT_TRUE (saving.saveNamed ("...", &outcome).isEmpty());
    EXPECT_EQ (outcome, Naming::emptyName);
    // A "~" first is a name: the preset lands in the preset folder, not in a home folder.
    const std::pair<const char*, const char*> tildes[] = { { "~", "~.xml" }, { "~root", "~root.xml" }, { " ~/Music/x", "~Musicx.xml" } };
    for (const auto& [typed, file] : tildes)
    {
        // The expected path is put together as text because juce::File takes a leading "~" for a
        // home folder: getChildFile ("~.xml") would leave the preset folder.
        EXPECT_EQ (saving.saveNamed (typed, &outcome), presetFolder().getFullPathName() + "/" + file) << typed;
        EXPECT_EQ (outcome, Naming::done) << typed;
    }
    // Where " ~/Music/x" would have landed if it had been read as a path. With its slashes dropped
    // it is just the name "~Musicx".
    EXPECT_FALSE (home().getChildFile ("Music/x.xml").exists());

    const auto mine = saving.saveNamed ("Mine", &outcome);
    EXPECT_EQ (outcome, Naming::done);
    // "Mine" exists, just as "Other" did, but it is the current preset, so this is an ordinary
    // save over it that keeps one version.
    EXPECT_EQ (saving.saveNamed ("Mine", &outcome), mine) << "the current preset's own name writes over it";
    EXPECT_EQ (outcome, Naming::done);
    EXPECT_EQ (versionNames (juce::File (mine)).size(), 1);
}

TEST (PresetSaving, NewKitsAreTimeStampedAndNeverReplaceEachOther)
{
    ProcessorRig rig;
    auto& saving = rig.p.getPresetSaving();
    // With no current preset, saveCurrent has to invent a name, and saveAsNewKit invents one even
    // though a preset is now current. Both calls can fall within one second, so the time alone
    // does not keep the names apart.
    const auto first = saving.saveCurrent();
    const auto second = saving.saveAsNewKit();
    ASSERT_TRUE (first.isNotEmpty());
    ASSERT_TRUE (second.isNotEmpty());
    EXPECT_NE (first, second);
    EXPECT_TRUE (juce::File (first).getFileName().startsWith ("kit_"));
    EXPECT_EQ (rig.p.getPresets().currentPreset(), juce::File (second));
    EXPECT_EQ (saving.saveCurrent(), second) << "with a current preset, saving writes over it";
}

TEST (PresetSaving, RenameMovesTheFileItsOrderLineAndTheCurrentPreset)
{
    ProcessorRig rig;
    auto& saving = rig.p.getPresetSaving();
    const auto a = juce::File (saving.saveNamed ("Alpha"));
    writeText (presetFolder().getChildFile ("Beta.xml"), "<TARVO/>");
    writeCrlfText (presetFolder().getChildFile ("ordre_presets.txt"), "Beta\nAlpha\n");
    Naming outcome = Naming::failed;

    // The typed extension is removed, so this is the preset's own name. It reports success and
    // leaves the file in place instead of finding the name taken by itself.
    EXPECT_EQ (saving.rename (a, "Alpha.xml", &outcome), a.getFullPathName());
    EXPECT_EQ (outcome, Naming::done);
    EXPECT_TRUE (a.existsAsFile());
    EXPECT_TRUE (saving.rename (a, "Beta", &outcome).isEmpty());
    EXPECT_EQ (outcome, Naming::nameTaken);
    // Only dots, so nothing is left once the name has been trimmed.
    EXPECT_TRUE (saving.rename (a, "..", &outcome).isEmpty());
    EXPECT_EQ (outcome, Naming::emptyName);

    // One rename has to carry three things along: the file, its line in the order file and the
    // current preset. If one were missed, the list or the next save would still point at Alpha.
    const auto renamed = juce::File (saving.rename (a, "Gamma", &outcome));
    EXPECT_EQ (outcome, Naming::done);
    EXPECT_EQ (renamed, presetFolder().getChildFile ("Gamma.xml"));
    EXPECT_FALSE (a.exists());
    EXPECT_EQ (rig.p.getPresets().currentPreset(), renamed);
    EXPECT_EQ (rig.p.getPresets().presetFiles().indexOf (renamed), 1) << "its place in the order";

    // The variable still holds the old path. The new name is fine, so the outcome is a plain
    // failure and not a complaint about the name.
    EXPECT_TRUE (saving.rename (a, "Delta", &outcome).isEmpty());
    EXPECT_EQ (outcome, Naming::failed) << "the file to rename is gone";
}

TEST (PresetSaving, TakesAreFrozenBesideThePresetAndEachVersionKeepsItsOwn)
{
    ProcessorRig rig;
    auto& saving = rig.p.getPresetSaving();
    const auto scratchA = recordTake (rig.p, 2, "TAKE-03-1.wav", 0.25f);
    // Inside the sample folder but not a scratch take, so the preset may refer to it where it is.
    const auto outside = presetFolder().getChildFile ("Samples/loop.wav");
    writeConstantWav (outside, 0.05, 48000.0, { 0.5f });
    ASSERT_TRUE (rig.p.getSamples().loadSample (5, outside, false));

    const auto kit = juce::File (saving.saveNamed ("Kit"));
    // The frozen name drops the last number of the scratch name: TAKE-03-1.wav becomes
    // TAKE-03.wav, in a folder named after the preset.
    const auto frozen = presetFolder().getChildFile ("Samples/Takes/Kit/TAKE-03.wav");
    ASSERT_TRUE (frozen.existsAsFile());
    EXPECT_TRUE (frozen.hasIdenticalContentTo (scratchA));
    EXPECT_TRUE (scratchA.existsAsFile()) << "the scratch take stays";
    // Saving also moves the track over to the frozen copy, so the processor and the preset name
    // the same file.
    EXPECT_EQ (rig.p.getSamples().file (2), frozen);
    EXPECT_EQ (rig.p.getSamples().file (5), outside) << "a sample outside the scratch folder is not copied";
    EXPECT_EQ (filesBelow (presetFolder().getChildFile ("Samples/Takes/Kit")), "TAKE-03.wav");
    EXPECT_TRUE (kit.loadFileAsString().contains (frozen.getFullPathName()));

    // A new take on the same track: the saved preset's version keeps the first one.
    const auto scratchB = recordTake (rig.p, 2, "TAKE-03-2.wav", -0.75f);
    // The frozen name is used again, so this save replaces its content with the second take. The
    // first take must be copied aside before that, and the version pointed at the copy, or the old
    // version would play the new recording.
    ASSERT_TRUE (saving.save (kit));
    EXPECT_TRUE (frozen.hasIdenticalContentTo (scratchB));
    const auto versionsOfKit = versionNames (kit);
    ASSERT_EQ (versionsOfKit.size(), 1);
    const auto version = juce::XmlDocument::parse (versions::folderOf (kit).getChildFile (versionsOfKit[0]));
    ASSERT_NE (version, nullptr);
    const auto keptTake = juce::File (version->getChildByName ("samples")->getStringAttribute ("file2"));
    EXPECT_NE (keptTake, frozen);
    EXPECT_EQ (keptTake.getParentDirectory(), frozen.getParentDirectory());
    EXPECT_TRUE (keptTake.hasIdenticalContentTo (scratchA));
    // The version stores the take twice, as a full path and relative to the sample folder, and
    // both have to name the copy.
    EXPECT_EQ (version->getChildByName ("samples")->getStringAttribute ("rel2"), "Takes/Kit/" + keptTake.getFileName());

    // Saving again with nothing new keeps no further copy.
    ASSERT_TRUE (saving.save (kit));
    // Two files remain, the current frozen take and the one copy of the first. A take that has not
    // changed needs no copy of its own for the next version.
    EXPECT_EQ (presetFolder().getChildFile ("Samples/Takes/Kit").getNumberOfChildFiles (juce::File::findFiles), 2);
}

TEST (PresetSaving, FavouriteMarks)
{
    ProcessorRig rig;
    auto& saving = rig.p.getPresetSaving();
    const auto bare = writeText (presetFolder().getChildFile ("Bare.xml"), "<TARVO><PARAM id=\"x\" value=\"1\"/></TARVO>");
    const auto broken = writeText (presetFolder().getChildFile ("Broken.xml"), "<TARVO><mapping");
    const auto missing = presetFolder().getChildFile ("Missing.xml");

    // The return value is the new state: true once marked, false once cleared. A preset that
    // cannot be read gives false too and is left as it was.
    EXPECT_TRUE (saving.toggleFavourite (bare));
    const auto marked = juce::XmlDocument::parse (bare);
    const auto* mapping = marked->getChildByName ("mapping");
    ASSERT_NE (mapping, nullptr);
    // The preset had no "mapping" element. One is added as the last child of the root, holding
    // nothing but the mark.
    EXPECT_EQ (mapping->getNumAttributes(), 1);
    EXPECT_EQ (mapping->getIntAttribute ("favori"), 1);
    EXPECT_EQ (marked->getChildElement (marked->getNumChildElements() - 1), mapping);
    EXPECT_TRUE (PresetSaving::isFavourite (bare));
    EXPECT_FALSE (saving.toggleFavourite (broken));
    EXPECT_EQ (broken.loadFileAsString(), "<TARVO><mapping");

    const auto current = juce::File (saving.saveNamed ("Current"));
    // The marked preset and the missing one drop out. The broken file stays in, as no mark can be
    // read from it, and the order of the input is kept.
    EXPECT_EQ (PresetSaving::nonFavourites ({ bare, broken, missing, current }), (juce::Array<juce::File> { broken, current }));
    EXPECT_TRUE (saving.toggleFavourite (current));
    // Marking the current preset must also update the state the processor holds, not only the
    // file.
    EXPECT_TRUE (rig.p.getPresets().favouriteOn());
    EXPECT_FALSE (saving.toggleFavourite (bare));
    EXPECT_FALSE (PresetSaving::isFavourite (bare));

    // Saving under a new name carries the mark over.
    const auto copy = juce::File (saving.saveNamed ("Copy"));
    EXPECT_TRUE (PresetSaving::isFavourite (copy));
}

TEST (PresetSaving, TrashingTheCurrentPresetLeavesNoCurrentPreset)
{
    ProcessorRig rig;
    auto& saving = rig.p.getPresetSaving();
    const auto kit = juce::File (saving.saveNamed ("Kit"));
    saving.toggleFavourite (kit);
    const auto other = writeText (presetFolder().getChildFile ("Other.xml"), "<TARVO/>");
    rig.set (ParamIds::seqBpm, 97.0f);
    rig.p.getUndo().tick (rig.now);
    ASSERT_TRUE (rig.p.getUndo().modified());

    // The result counts the files really moved; the missing one in the middle does not stop those
    // after it.
    EXPECT_EQ (saving.moveToTrash (juce::Array<juce::File> { kit, presetFolder().getChildFile ("None.xml"), other }), 2);
    EXPECT_FALSE (kit.exists());
    EXPECT_EQ (rig.p.getPresets().currentPreset(), juce::File());
    EXPECT_FALSE (rig.p.getPresets().favouriteOn());
    // Losing the file does not save the edit made above, so the state must still count as
    // modified.
    EXPECT_TRUE (rig.p.getUndo().modified()) << "untouched";
    EXPECT_EQ (home().getChildFile (".local/share/Trash/files").getNumberOfChildFiles (juce::File::findFiles), 2);
}

TEST (PresetSaving, WhereNoTrashCanBeMadeNothingIsTrashedAndTheFailureIsReported)
{
    ProcessorRig rig;
    const auto kit = juce::File (rig.p.getPresetSaving().saveNamed ("Kit"));
    // Replaces the trash folder with a plain file of the same name, so the folders below it cannot
    // be created.
    home().getChildFile (".local/share/Trash").deleteRecursively();
    writeText (home().getChildFile (".local/share/Trash"), "in the way");
    EXPECT_FALSE (rig.p.getPresetSaving().moveToTrash (kit));
    // A preset that could not be trashed must not be deleted instead, and it stays the current
    // one.
    EXPECT_TRUE (kit.existsAsFile());
    EXPECT_EQ (rig.p.getPresets().currentPreset(), kit);
}

// "MidiLearn" or "Shortcuts" would land on the global MIDI files (any letter case where the
// file system ignores it), and a control character would break the line-based order file.
TEST (PresetSaving, NamesOfTheInstrumentsOwnFilesAndControlCharactersAreRefused)
{
    ProcessorRig rig;
    auto& saving = rig.p.getPresetSaving();
    const auto kit = juce::File (saving.saveNamed ("Kit"));
    ASSERT_TRUE (kit.existsAsFile());
    // Taken before the refused names, to show later that none of them changed the list.
    const auto listed = rig.p.getPresets().presetFiles();

    // The check comes after trimming and ignores letter case, so " .Shortcuts " and
    // "midilearn.XML" are caught as well. 0x7f and 0x9b are control characters beyond the usual
    // range below 0x20.
    struct Case
    {
        juce::String typed;
        Naming refusal;
    } const cases[] = {
        { "MidiLearn", Naming::reservedName },    { "midilearn.XML", Naming::reservedName },
        { " .Shortcuts ", Naming::reservedName }, { "SHORTCUTS.xml", Naming::reservedName },
        { "Kit\nTwo", Naming::controlCharacter }, { "Kit\tTwo", Naming::controlCharacter },
        { juce::String ("Kit") + juce::String::charToString (0x7f) + "Two", Naming::controlCharacter },
        { juce::String ("Kit") + juce::String::charToString (0x9b) + "Two", Naming::controlCharacter },
    };
    for (const auto& c : cases)
    {
        // Makes line breaks and tabs visible, so a failure message stays on one line.
        const auto shown = c.typed.replace ("\n", "\\n").replace ("\t", "\\t");
        Naming outcome = Naming::done;
        EXPECT_TRUE (saving.saveNamed (c.typed, &outcome).isEmpty()) << shown;
        EXPECT_EQ (outcome, c.refusal) << shown;
        // Set back to done, otherwise the refusal from saveNamed could pass for the answer of
        // rename.
        outcome = Naming::done;
        EXPECT_TRUE (saving.rename (kit, c.typed, &outcome).isEmpty()) << shown;
        EXPECT_EQ (outcome, c.refusal) << shown;
        EXPECT_TRUE (PresetSaving::describe (c.refusal).isNotEmpty());
    }
    EXPECT_EQ (filesBelow (presetFolder()).contains ("MidiLearn"), false);
    EXPECT_FALSE (presetFolder().getChildFile ("Shortcuts.xml").exists());
    EXPECT_TRUE (kit.existsAsFile());
    EXPECT_EQ (rig.p.getPresets().currentPreset(), kit);
    EXPECT_EQ (rig.p.getPresets().presetFiles(), listed);

    // Near misses are ordinary names; a line break at the end is trimmed away.
    Naming outcome = Naming::failed;
    for (const auto* typed : { "MidiLearn2", "My Shortcuts", "Kit2\n" })
    {
        EXPECT_TRUE (saving.saveNamed (typed, &outcome).isNotEmpty()) << typed;
        EXPECT_EQ (outcome, Naming::done) << typed;
    }
    // Kit and the three names just accepted.
    EXPECT_EQ (rig.p.getPresets().presetFiles().size(), 4);
}

TEST (PresetSaving, OwnFileNamesMatchInAnyLetterCaseAndControlCharactersAreTheC0AndC1Sets)
{
    // This check takes a name without its extension, in any letter case, so "MidiLearn.xml" is no
    // match. The file check below takes the full name and wants the exact case.
    for (const auto* name : { "MidiLearn", "midilearn", "MIDILEARN", "Shortcuts", "shortcuts" })
        EXPECT_TRUE (isInstrumentFileName (name)) << name;
    for (const auto* name : { "MidiLearn.xml", "MidiLearn2", "Midi Learn", "Shortcut", "" })
        EXPECT_FALSE (isInstrumentFileName (name)) << name;
    EXPECT_TRUE (isInstrumentFile ("MidiLearn.xml"));
    EXPECT_FALSE (isInstrumentFile ("midilearn.xml")) << "the list leaves out exactly the instrument's files";

    for (const juce::juce_wchar c : { 0x01, 0x0a, 0x0d, 0x1b, 0x1f, 0x7f, 0x80, 0x9f })
        EXPECT_TRUE (hasControlCharacter ("a" + juce::String::charToString (c) + "b")) << (int) c;
    // 0x20, 0x7e and 0xa0 lie directly beside the refused ranges, so a bound that is off by one
    // shows up here.
    for (const juce::juce_wchar c : { 0x20, 0x7e, 0xa0, 0xe9, 0x263a })
        EXPECT_FALSE (hasControlCharacter ("a" + juce::String::charToString (c) + "b")) << (int) c;
}

TEST (PresetSaving, CrlfByteCountMatchesTheWrittenFile)
{
    // The count has to be in bytes and not characters: the "é" in the last text takes two bytes in
    // UTF-8.
    for (const char* raw : { "", "a", "a\nb", "a\r\nb", "\n\n", "\r", "\r\r\n", "caf\xc3\xa9\n" })
    {
        const auto text = juce::String::fromUTF8 (raw);
        const auto file = home().getChildFile ("count.txt");
        ASSERT_TRUE (writeCrlfText (file, text));
        EXPECT_EQ (crlfTextBytes (text), file.getSize()) << text.replace ("\n", "\\n");
    }
}

// All 128 patterns full of locks make a state text over the reader's limit: such a preset
// could never be loaded again, so it is refused before anything is written.
TEST (PresetSaving, APresetTooLargeToLoadIsRefusedBeforeAnythingIsWritten)
{
    ProcessorRig rig;
    auto& saving = rig.p.getPresetSaving();
    const auto small = juce::File (saving.saveNamed ("Small"));
    const auto smallText = small.loadFileAsString();
    // A take not yet saved. If the save began freezing before it checked the size, the track would
    // no longer point at this scratch file.
    const auto take = recordTake (rig.p, 4, "TAKE-05-1.wav", 0.5f);
    // Listed after the take was written, so its scratch file is not mistaken for something the
    // refused save left behind.
    const auto before = filesBelow (presetFolder());

    // Fills each step and each lock of all patterns. Dividing by 1000, 7919 and 997 spreads the
    // values, so they are not all one short number.
    for (int p = 0; p < 128; ++p)
        for (auto& track : rig.p.getPatterns().pattern (p).tracks)
        {
            for (int s = 0; s < seq::kMaxSteps; ++s)
            {
                auto& step = track.steps[s];
                step.trig = 1;
                step.velocity = 0.3f + (float) s / 1000.0f;
                step.micro = -23;
                step.probability = 37;
                step.slide = step.mute = step.accent = 1;
                step.ratchet = 6;
                step.condition = 15;
                for (int l = 0; l < seq::kStepLocks; ++l)
                    step.setLock (l + 20, 0.1f + (float) (s * 8 + l) / 7919.0f);
            }
            for (int target = 0; target < seq::kLockTargets; ++target)
                track.patternLocks.set (target, 0.2f + (float) target / 997.0f);
        }

    Naming outcome = Naming::done;
    // The size must be known before the first change on disk. A check made later would leave a
    // version, a frozen take or a partial file to undo.
    EXPECT_FALSE (saving.save (small, &outcome));
    EXPECT_EQ (outcome, Naming::tooLarge);
    EXPECT_TRUE (PresetSaving::describe (outcome).contains ("64 MB")) << PresetSaving::describe (outcome);

    EXPECT_EQ (filesBelow (presetFolder()), before) << "no preset, version, frozen take or temporary file";
    EXPECT_EQ (small.loadFileAsString(), smallText);
    EXPECT_EQ (rig.p.getPresets().currentPreset(), small);
    EXPECT_EQ (rig.p.getSamples().file (4), take) << "the take still points at its scratch file";
    EXPECT_EQ (PresetLibrary::lastPresetFile().loadFileAsString(), small.getFullPathName());
}

TEST (PresetSaving, AFavouriteMarkThatWouldGrowAPresetPastTheLimitIsNotWritten)
{
    ProcessorRig rig;
    // Laid out the way juce::XmlElement writes a document, so that setting the mark is what makes
    // the text longer.
    const juce::String head = "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\r\n\r\n<TARVO pad=\"";
    const juce::String tail = "\">\r\n  <mapping/>\r\n</TARVO>\r\n";
    // Head, padding and tail add up to exactly the limit. The head and tail are plain ASCII, so
    // their length in characters is also their length in bytes.
    const auto padding = (size_t) (kMaxXmlFileBytes - head.length() - tail.length());
    const auto full = presetFolder().getChildFile ("Full.xml");
    {
        juce::FileOutputStream out (full);
        // A juce::FileOutputStream opens an existing file at its end, so it is wound back and cut
        // to start from nothing. The block closes the stream before the size is read.
        out.setPosition (0);
        out.truncate();
        out.writeText (head, false, false, nullptr);
        out.writeRepeatedByte ('x', padding);
        out.writeText (tail, false, false, nullptr);
    }
    ASSERT_EQ (full.getSize(), kMaxXmlFileBytes);
    // The limit itself is still allowed. The refusal below is therefore due to the added mark and
    // not to a file that was unreadable from the start.
    ASSERT_NE (readXmlFile (full), nullptr) << "a file at the limit is read";
    // The mark would add a space and favori="1" to the empty element, 11 bytes more than the
    // reader accepts.
    EXPECT_FALSE (rig.p.getPresetSaving().toggleFavourite (full));
    EXPECT_EQ (full.getSize(), kMaxXmlFileBytes) << "not written";
}
