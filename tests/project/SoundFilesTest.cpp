// Sound files through the processor: the written document, loading through a clipboard
// that is given back, refusals that change nothing, names, and listed sounds.
#include "machines/MachineRegistry.h"
#include "machines/ParamIds.h"
#include "project/ProcessorHarness.h"
#include "project/SoundDocument.h"
#include "tests/project/FileFixtures.h"

#include <gtest/gtest.h>

#include <cstring>

using namespace tarvo;
using namespace tarvo::test;

namespace
{
// Runs save and load of sound files on a real processor and reads back what changed: the track's
// parameters, its machine, the clipboard, the undo snapshots and the files in the sound folder.
// Tests make their input either by saving a track or by writing a document by hand with soundText
// and soundFile. Saving and loading use the user's own clipboard, so several tests copy a step
// first and check afterwards that it is still there. The keys below are the 20 chain parameters in
// the order a saved file lists them, after p1 to p8.
const char* const kChainKeys[] = { "drive", "ftype", "cutoff", "res",  "fltw", "fltp", "amd",  "amf",  "eqf",  "eqg",
                                   "srr",   "bit",   "trns",   "lfos", "lfod", "lfom", "lfop", "lfo1", "lfo2", "lfou" };

class SoundFilesTest : public ::testing::Test
{
protected:
    // Must stay the first member: the references below are initialised in declaration order and
    // all reach into this processor.
    std::unique_ptr<ProcessorRig> rig = std::make_unique<ProcessorRig>();
    TarvoAudioProcessor& p = rig->p;
    SoundFiles& sounds = p.getSounds();
    ClipboardContent& content = p.getClipboard().content;

    // Machines are named by their registry id, so the tests do not depend on the order of the
    // catalogue.
    void play (int t, const char* machine) { p.getMachines().select (t, MachineRegistry::indexOfId (machine)); }
    // Reads the requested machine, which the tests can check straight after a load without
    // rendering a block.
    int machineOf (int t) { return p.getMachines().requested (t); }
    // Normalised, 0 to 1, the same scale as the "v" attribute in a sound file, so the two can be
    // compared directly.
    float value (const juce::String& id) { return rig->param (id).getValue(); }
    void setValue (const juce::String& id, float v) { rig->param (id).setValueNotifyingHost (v); }

    // The track's 28 sound values.
    std::vector<float> soundValues (int t)
    {
        // Machine values come first and chain values after them, so index 0 is p1 and index 8 is
        // the first chain parameter.
        std::vector<float> v;
        for (int k = 0; k < ParamIds::kMachineParams; ++k)
            v.push_back (value (ParamIds::machineParam (t, k)));
        for (int i = 0; i < kSoundChainParams; ++i)
            v.push_back (value (soundChainParam (t, i)));
        return v;
    }

    juce::File soundFile (const juce::String& name, const juce::String& text)
    {
        return writeText (sounds.directory().getChildFile (name), text);
    }

    // A sound document of that machine with the given "param" children.
    static juce::String soundText (const juce::String& machine, const juce::String& params, const juce::String& root = "TARVO_SOUND",
                                   const juce::String& version = "version=\"1\" ")
    {
        // The version text is pasted in directly before "machine", so it has to bring its own
        // trailing space; an empty one leaves the attribute out altogether.
        return "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<" + root + " " + version + "machine=\"" + machine + "\">" + params
               + "</" + root + ">\n";
    }

    // The user's clipboard as a copied step, to see it given back.
    void copyAStep()
    {
        // Step index 2 is the user's step 3, as the message says. The odd velocity marks this
        // step, so a clipboard holding some other step would be noticed.
        p.getPatterns().current().tracks[0].steps[2].trig = 1;
        p.getPatterns().current().tracks[0].steps[2].velocity = 0.42f;
        EXPECT_EQ (p.getClipboardEditing().copy (ClipKind::step, 2), juce::String ("STEP 3 COPIED"));
    }

    void expectStepClipboard()
    {
        // The kind alone would not be enough: the velocity shows that the content came back too.
        EXPECT_EQ (content.kind, ClipKind::step);
        EXPECT_FLOAT_EQ (content.step.velocity, 0.42f);
    }
};
} // namespace

// Covers the written form of a file, from its bytes to its values, and then what a second save
// under the same name does.
TEST_F (SoundFilesTest, ASavedSoundIsTheMachineAndTwentyEightValuesInOrderWithCrlfAndNoMark)
{
    play (2, "fm_kick");
    setValue (ParamIds::machineParam (2, 1), 0.3f);
    setValue (ParamIds::cutoff (2), 0.25f);
    const juce::File file (sounds.save (2, "Deep kick"));
    EXPECT_EQ (file, sounds.directory().getChildFile ("Deep kick.tvsound"));
    EXPECT_EQ (content.kind, ClipKind::none); // the user's empty clipboard is given back

    juce::MemoryBlock bytes;
    ASSERT_TRUE (file.loadFileAsData (bytes));
    const auto text = bytes.toString();
    EXPECT_FALSE (text.startsWith (juce::String (juce::CharPointer_UTF8 ("\xef\xbb\xbf"))));
    EXPECT_TRUE (text.contains ("\r\n"));
    // With each CRLF pair taken out, a line feed that remains would be a bare one.
    EXPECT_FALSE (text.replace ("\r\n", "").containsChar ('\n'));
    EXPECT_TRUE (text.contains ("<TARVO_SOUND version=\"1\" machine=\"fm_kick\" label=\"FM-BD\">"));

    const auto xml = juce::parseXML (file);
    ASSERT_NE (xml, nullptr);
    EXPECT_FALSE (xml->hasAttribute ("sample"));
    juce::StringArray ids;
    // Ids are collected in document order, so the comparison below fails on a wrong order as well
    // as on a missing or extra parameter.
    for (const auto* param : xml->getChildWithTagNameIterator ("param"))
        ids.add (param->getStringAttribute ("id"));
    juce::StringArray expected { "p1", "p2", "p3", "p4", "p5", "p6", "p7", "p8" };
    for (const auto* key : kChainKeys)
        expected.add (key);
    EXPECT_EQ (ids, expected);
    // The file is compared with the parameter as it reads now, not with the 0.3 that was set, so
    // any snapping done by the parameter does not matter.
    EXPECT_FLOAT_EQ ((float) xml->getChildByAttribute ("id", "p2")->getDoubleAttribute ("v"), value (ParamIds::machineParam (2, 1)));
    EXPECT_FLOAT_EQ ((float) xml->getChildByAttribute ("id", "cutoff")->getDoubleAttribute ("v"), value (ParamIds::cutoff (2)));

    // The same name again replaces the file.
    setValue (ParamIds::cutoff (2), 0.75f);
    EXPECT_EQ (juce::File (sounds.save (2, "Deep kick")), file);
    // Still one file: the second save neither added a numbered copy nor left anything else in the
    // list.
    EXPECT_EQ (sounds.files().size(), 1);
    const auto replaced = juce::parseXML (file);
    ASSERT_NE (replaced, nullptr);
    EXPECT_FLOAT_EQ ((float) replaced->getChildByAttribute ("id", "cutoff")->getDoubleAttribute ("v"), value (ParamIds::cutoff (2)));
    // Guards the comparison above: had the cutoff stayed at 0.25, the old file would have matched
    // it too.
    EXPECT_GT (value (ParamIds::cutoff (2)), 0.5f);
}

// An empty name is replaced by the machine's code, an underscore and a time stamp; a track outside
// 0 to 15 gives an empty path whatever the name.
TEST_F (SoundFilesTest, AnEmptyNameTakesTheCodeAndTheTime)
{
    play (0, "an_kick");
    const juce::File file (sounds.save (0, {}));
    const auto name = file.getFileNameWithoutExtension();
    EXPECT_TRUE (name.startsWith ("AN-BD_")) << name;
    // "AN-BD_" is six characters long, so what follows index 6 is the stamp alone.
    EXPECT_TRUE (name.substring (6).containsOnly ("0123456789-_")) << name;
    // The stamp has 10 characters of date, 1 underscore and 6 of time, 17 in all, which makes a
    // name of 23.
    EXPECT_EQ (name.length(), 6 + 17) << name; // YYYY-MM-DD_HHMMSS
    EXPECT_EQ (sounds.save (16, "x"), juce::String());
    EXPECT_EQ (sounds.save (-1, "x"), juce::String());
}

// An absolute path is refused outright, while a relative one or one starting with "~" loses its
// separators and stays in the folder.
TEST_F (SoundFilesTest, ATypedNameLeadingOutOfTheFolderWritesNothing)
{
    EXPECT_EQ (sounds.save (0, "/tmp/evil"), juce::String());
    EXPECT_EQ (sounds.files().size(), 0);
    // A "~" first is a name in the sound folder, not a home folder.
    const std::pair<const char*, const char*> tildes[] = { { "~/evil", "~evil" }, { "~", "~" }, { "~root", "~root" } };
    // "~/evil" loses its slash and becomes "~evil".
    for (const auto& [typed, name] : tildes)
    {
        // The expected path is joined as text because getChildFile takes a name starting with "~"
        // for an absolute path on systems other than Windows.
        EXPECT_EQ (sounds.save (0, typed), sounds.directory().getFullPathName() + "/" + name + ".tvsound") << typed;
    }
    // One file for each of the three "~" names, so the refused absolute path has added none.
    EXPECT_EQ (sounds.files().size(), 3);
    EXPECT_FALSE (home().getChildFile ("evil.tvsound").exists());
    // Separators are dropped: the file stays in the folder.
    const juce::File kept (sounds.save (0, "../up"));
    EXPECT_TRUE (kept.isAChildOf (sounds.directory())) << kept.getFullPathName();
}

// A sample inside the sample folder is written twice, as a full path and as one relative to that
// folder; a sample elsewhere gets the full path only.
TEST_F (SoundFilesTest, ASampleMachinesSoundNamesItsSampleAndLoadsItBack)
{
    const auto sampleFolder = PresetLibrary::sampleFolder();
    const auto file = writeConstantWav (sampleFolder.getChildFile ("drums/kick.wav"), 0.1, 8000.0, { 0.3f });
    play (1, "rm_play");
    ASSERT_TRUE (p.getSamples().loadSample (1, file, false));
    const juce::File saved (sounds.save (1, "with sample"));
    const auto xml = juce::parseXML (saved);
    ASSERT_NE (xml, nullptr);
    EXPECT_EQ (xml->getStringAttribute ("sample"), file.getFullPathName());
    EXPECT_EQ (xml->getStringAttribute ("samplerel"), juce::String ("drums/kick.wav"));

    bool loaded = false;
    const auto message = sounds.load (saved, 6, &loaded);
    EXPECT_TRUE (loaded);
    // Tracks count from 0 in the code and from 1 in messages, so index 6 reads as TRACK 7. The 28
    // settings are 8 machine values and 20 chain values.
    EXPECT_EQ (message, juce::String (MachineRegistry::get (machineOf (1)).code) + " LOADED ON TRACK 7  (28 SETTINGS)");
    EXPECT_EQ (machineOf (6), machineOf (1));
    EXPECT_EQ (p.getSamples().file (6), file);
    EXPECT_EQ (p.getSamples().sample (6), p.getSamples().sample (1)); // the sample already read is shared

    // Outside the sample folder: the full path only.
    const auto outside = writeConstantWav (home().getChildFile ("elsewhere/snare.wav"), 0.1, 8000.0, { 0.3f });
    // Replaces the sample on the same track, so the second file differs from the first by where
    // its sample lies.
    ASSERT_TRUE (p.getSamples().loadSample (1, outside, false));
    const auto xml2 = juce::parseXML (juce::File (sounds.save (1, "outside")));
    ASSERT_NE (xml2, nullptr);
    EXPECT_EQ (xml2->getStringAttribute ("sample"), outside.getFullPathName());
    EXPECT_FALSE (xml2->hasAttribute ("samplerel"));
}

// A full round trip from track 1 to track 12, with the clipboard and the undo history watched
// along the way.
TEST_F (SoundFilesTest, LoadingPastesThroughTheClipboardAndGivesItBack)
{
    play (0, "fm_kick");
    setValue (ParamIds::machineParam (0, 3), 0.66f);
    setValue (ParamIds::resonance (0), 0.8f);
    setValue (ParamIds::lfoUpdate (0), 1.0f);
    const juce::File saved (sounds.save (0, "round trip"));
    copyAStep();
    // Counted after the save and the copy, so a higher number later can only come from the load.
    const auto snapshots = p.getUndo().snapshots().size();

    bool loaded = false;
    EXPECT_EQ (sounds.load (saved, 11, &loaded), juce::String ("FM-BD LOADED ON TRACK 12  (28 SETTINGS)"));
    EXPECT_TRUE (loaded);
    EXPECT_EQ (machineOf (11), MachineRegistry::indexOfId ("fm_kick"));
    const auto want = soundValues (0), got = soundValues (11);
    // A small tolerance, since the values have been through text and back.
    for (size_t i = 0; i < want.size(); ++i)
        EXPECT_NEAR (got[i], want[i], 1.0e-6f) << i;
    expectStepClipboard();
    // The load has to leave a snapshot behind, or UNDO would have no step for it.
    EXPECT_GT (p.getUndo().snapshots().size(), snapshots);
    // And that snapshot is already taken when load returns, not left waiting for a later tick.
    EXPECT_FALSE (p.getUndo().captureWaits());
}

// Checks both ways of naming, typed and stamped, since each save borrows the clipboard again.
TEST_F (SoundFilesTest, SavingCopiesThroughTheClipboardAndGivesItBack)
{
    play (6, "fm_kick");
    setValue (ParamIds::cutoff (6), 0.4f);
    copyAStep();
    const juce::File named (sounds.save (6, "kept clipboard"));
    EXPECT_TRUE (named.existsAsFile());
    expectStepClipboard();
    const juce::File stamped (sounds.save (6, {}));
    EXPECT_TRUE (stamped.existsAsFile());
    expectStepClipboard();
}

// A file may hold fewer than the 28 values: the machine changes, the listed values are set and the
// rest of the track stays as it was.
TEST_F (SoundFilesTest, ASoundHoldingOnlyP1KeepsTheOtherValues)
{
    play (4, "an_kick");
    setValue (ParamIds::cutoff (4), 0.3f);
    const auto before = soundValues (4);
    // 0.125 is exact in binary, so it survives the trip through text unchanged.
    const auto file = soundFile ("one.tvsound", soundText ("fm_kick", "<param id=\"p1\" v=\"0.125\"/>"));
    copyAStep();
    EXPECT_EQ (sounds.load (file, 4), juce::String ("FM-BD LOADED ON TRACK 5  (1 SETTINGS)"));
    EXPECT_EQ (machineOf (4), MachineRegistry::indexOfId ("fm_kick"));
    const auto after = soundValues (4);
    EXPECT_FLOAT_EQ (after[0], 0.125f);
    // Starts at 1 because index 0 is p1, the one value the file gave. The other 27 keep their
    // values even though the machine has changed.
    for (size_t i = 1; i < after.size(); ++i)
        EXPECT_FLOAT_EQ (after[i], before[i]) << i;
    expectStepClipboard();

    // Full host ids and other cases match nothing.
    const auto wrongCase = soundFile ("case.tvsound", soundText ("fm_kick", "<param id=\"P1\" v=\"0.9\"/><param id=\"s5_p1\" v=\"0.9\"/>"
                                                                           "<param id=\"Cutoff\" v=\"0.9\"/><other id=\"p1\" v=\"0.9\"/>"));
    // The file still loads, with a count of 0: "P1" and "Cutoff" have the wrong case, "s5_p1" is a
    // full host id, and the last p1 sits in an element that is not a "param".
    EXPECT_EQ (sounds.load (wrongCase, 4), juce::String ("FM-BD LOADED ON TRACK 5  (0 SETTINGS)"));
    // Still the value from the first file, not 0.9.
    EXPECT_FLOAT_EQ (value (ParamIds::machineParam (4, 0)), 0.125f);
}

// Each refusal must name its reason, report not loaded, and leave the machine, the values, the
// history and the clipboard alone.
TEST_F (SoundFilesTest, BadFilesAreRefusedInWordsAndChangeNothing)
{
    play (3, "an_kick");
    copyAStep();
    const auto before = soundValues (3);
    const auto snapshots = p.getUndo().snapshots().size();
    const auto params = juce::String ("<param id=\"p1\" v=\"0.9\"/>");
    // Each row breaks one thing: the root name, the XML itself, the version, the machine id or the
    // track. A missing version attribute counts as version 0.
    const struct
    {
        const char* name;
        juce::String text;
        int track;
        const char* expected;
    } cases[] = {
        { "x.tvsound", soundText ("fm_kick", params, "TARVO"), 3, "NOT A SOUND FILE: x.tvsound" },
        { "broken.tvsound", "not a document", 3, "NOT A SOUND FILE: broken.tvsound" },
        { "v0.tvsound", soundText ("fm_kick", params, "TARVO_SOUND", ""), 3, "SOUND FILE VERSION 0 -- NOT READABLE" },
        { "v2.tvsound", soundText ("fm_kick", params, "TARVO_SOUND", "version=\"2\" "), 3, "SOUND FILE VERSION 2 -- NOT READABLE" },
        { "caps.tvsound", soundText ("FM_KICK", params), 3, "UNKNOWN MACHINE 'FM_KICK' -- NOTHING LOADED" },
        { "rsv.tvsound", soundText ("rsv_70", params), 3, "UNKNOWN MACHINE 'rsv_70' -- NOTHING LOADED" },
        { "fine.tvsound", soundText ("fm_kick", params), 16, "INVALID TRACK" },
    };
    for (const auto& c : cases)
    {
        // Starts as true, so the check below proves that load writes false and does not just leave
        // the flag untouched.
        bool loaded = true;
        EXPECT_EQ (sounds.load (soundFile (c.name, c.text), c.track, &loaded), juce::String (c.expected));
        EXPECT_FALSE (loaded);
    }
    // A file that does not exist gets the same words as one that cannot be parsed.
    EXPECT_EQ (sounds.load (home().getChildFile ("missing.tvsound"), 3), juce::String ("NOT A SOUND FILE: missing.tvsound"));
    EXPECT_EQ (machineOf (3), MachineRegistry::indexOfId ("an_kick"));
    // Compared exactly, with no tolerance, because a refused file must not write to the parameters
    // at all.
    EXPECT_EQ (soundValues (3), before);
    EXPECT_EQ (p.getUndo().snapshots().size(), snapshots);
    expectStepClipboard();
}

// Bad numbers do not refuse a file: anything that is not finite becomes 0 and the rest is clamped
// to 0 to 1, as 7 to 1 and -2 to 0.
TEST_F (SoundFilesTest, ValuesThatAreNotFiniteOrOutOfRangeLandInRange)
{
    const auto file = soundFile ("odd.tvsound", soundText ("fm_kick", "<param id=\"p1\" v=\"nan\"/><param id=\"p2\" v=\"7\"/>"
                                                                       "<param id=\"cutoff\" v=\"-inf\"/><param id=\"res\" v=\"-2\"/>"
                                                                       "<param id=\"p3\" v=\"nanz\"/>"));
    // All 5 count as settings, including those whose value had to be corrected.
    EXPECT_EQ (sounds.load (file, 0), juce::String ("FM-BD LOADED ON TRACK 1  (5 SETTINGS)"));
    // "nanz" is not a number at all and ends at 0 like "nan".
    EXPECT_FLOAT_EQ (value (ParamIds::machineParam (0, 2)), 0.0f);
    EXPECT_FLOAT_EQ (value (ParamIds::machineParam (0, 0)), 0.0f);
    EXPECT_FLOAT_EQ (value (ParamIds::machineParam (0, 1)), 1.0f);
    EXPECT_FLOAT_EQ (value (ParamIds::cutoff (0)), 0.0f);
    EXPECT_FLOAT_EQ (value (ParamIds::resonance (0)), 0.0f);
}

// A missing sample is a remark in the message, not a refusal: the machine and values are loaded
// all the same.
TEST_F (SoundFilesTest, AnUnreadableSampleStillLoadsTheSoundWithItsPath)
{
    const auto file = soundFile ("gone.tvsound", "<TARVO_SOUND version=\"1\" machine=\"rm_play\" sample=\"/nowhere/gone.wav\">"
                                                 "<param id=\"p1\" v=\"0.5\"/></TARVO_SOUND>");
    bool loaded = false;
    const auto message = sounds.load (file, 2, &loaded);
    EXPECT_TRUE (loaded);
    // Only the start is compared, as more text may follow "MISSING FILE".
    EXPECT_TRUE (message.startsWith (juce::String (MachineRegistry::get (MachineRegistry::indexOfId ("rm_play")).code)
                                     + " LOADED ON TRACK 3  (1 SETTINGS)  -- MISSING FILE"))
        << message;
    // The track remembers the path although there is no sample data behind it.
    EXPECT_EQ (p.getSamples().file (2), juce::File ("/nowhere/gone.wav"));
    EXPECT_EQ (p.getSamples().sample (2), nullptr);
}

// Saving from a list never overwrites, unlike a typed name: the first free name is taken, with
// numbers from 2 to 999.
TEST_F (SoundFilesTest, AListedSoundIsSavedUnderAFreeNumberedName)
{
    SoundEntry entry;
    entry.source = SoundEntry::Source::preset;
    entry.name = "Kit" + SoundEntry::separator() + "BD" + SoundEntry::separator() + "AN-BD";
    entry.sound = SoundDocument::factory (p.getParameterTree(), 0);
    // Each separator of the listed name turns into " - " in the file name.
    const auto base = sounds.directory().getChildFile ("Kit - BD - AN-BD.tvsound");
    EXPECT_EQ (juce::File (sounds.save (entry)), base);
    EXPECT_EQ (juce::File (sounds.save (entry)), sounds.directory().getChildFile ("Kit - BD - AN-BD 2.tvsound"));
    EXPECT_EQ (juce::File (sounds.save (entry)), sounds.directory().getChildFile ("Kit - BD - AN-BD 3.tvsound"));
    // Fills the numbers that are left, 4 to 999. The content is irrelevant, since it is the names
    // that are taken.
    for (int n = 4; n <= 999; ++n)
        writeText (sounds.directory().getChildFile ("Kit - BD - AN-BD " + juce::String (n) + ".tvsound"), "x");
    const auto count = sounds.files().size();
    // With no number free the save gives up with an empty path, and the count below shows that
    // nothing was written.
    EXPECT_EQ (sounds.save (entry), juce::String());
    EXPECT_EQ (sounds.files().size(), count);

    // A listed sound file is its own file; an entry without a sound writes nothing.
    SoundEntry mine;
    mine.file = base;
    EXPECT_EQ (juce::File (sounds.save (mine)), base);
    SoundEntry empty;
    empty.source = SoundEntry::Source::factory;
    EXPECT_EQ (sounds.save (empty), juce::String());

    // A listed sound loads from its element, or from its file.
    EXPECT_EQ (sounds.load (entry, 5), juce::String ("AN-BD LOADED ON TRACK 6  (28 SETTINGS)"));
    // This entry has a file but no element, so the sound is read from disk.
    EXPECT_EQ (sounds.load (mine, 6), juce::String ("AN-BD LOADED ON TRACK 7  (28 SETTINGS)"));
}

TEST_F (SoundFilesTest, AWriteThatFailsGivesAnEmptyPathAndLeavesWhatWasThere)
{
    const auto busy = sounds.directory().getChildFile ("Busy.tvsound");
    // A folder stands where the file should go, which makes the write fail. The inner folder keeps
    // it from being empty and shows afterwards that it was not removed.
    ASSERT_TRUE (busy.getChildFile ("inside").createDirectory());
    EXPECT_EQ (sounds.save (0, "Busy"), juce::String());
    EXPECT_TRUE (busy.getChildFile ("inside").isDirectory());
    // No temporary file is left beside it.
    EXPECT_EQ (sounds.directory().getNumberOfChildFiles (juce::File::findFiles, "*"), 0);
}

// Names are only made legal: separators never reach the file system, so "../x" is the
// sound "..x" in the folder, listed under that name; a control character refuses the name.
TEST_F (SoundFilesTest, TypedNamesKeepSeparatorsOutAndRefuseControlCharacters)
{
    struct Case
    {
        juce::String typed, file; // empty file: refused, nothing written
    } const cases[] = {
        { "../x", "..x.tvsound" },
        { "a/b\\c", "abc.tvsound" },
        { "..", "...tvsound" },
        { "Kick\nSnare", "" },
        { "Kick\r", "" },
        { "tab\there", "" },
        { juce::String ("bell") + juce::String::charToString (0x07), "" },
        { juce::String ("c1") + juce::String::charToString (0x85), "" },
    };
    // All names are saved from the same track, so the name alone decides the outcome.
    for (const auto& c : cases)
    {
        const juce::File saved (sounds.save (0, c.typed));
        if (c.file.isEmpty())
            EXPECT_EQ (saved, juce::File()) << c.typed.replace ("\n", "\\n");
        else
            EXPECT_EQ (saved, sounds.directory().getChildFile (c.file)) << c.typed;
    }
    // Only the three accepted names are on disk, so none of the five refused ones left a file.
    // ".." gives "...tvsound", its two dots followed by the extension.
    EXPECT_EQ (filesBelow (sounds.directory()), "...tvsound, ..x.tvsound, abc.tvsound");
    juce::StringArray listed;
    for (const auto& entry : p.getSoundLists().mySounds())
        listed.add (entry.name);
    EXPECT_TRUE (listed.contains ("..x")) << listed.joinIntoString (", ");
    bool loaded = false;
    // The odd name also has to work on the way back, as a file that can be loaded.
    sounds.load (sounds.directory().getChildFile ("..x.tvsound"), 1, &loaded);
    EXPECT_TRUE (loaded);
}
