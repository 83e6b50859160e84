// The global MIDI files on disk: files too large to be read, writes that fail part
// way, unreadable files moved aside before a write, deleted profiles in the trash.
#include "editing/MidiProfiles.h"
#include "project/PresetLibrary.h"
#include "project/ProcessorHarness.h"
#include "tests/editing/FileSizeLimit.h"

#include <gtest/gtest.h>

using namespace tarvo;
using namespace tarvo::test;

namespace
{
juce::File presetFile (const char* name) { return PresetLibrary::folder().getChildFile (name); }
juce::File learnFile() { return presetFile ("MidiLearn.xml"); }
juce::File keysFile() { return presetFile ("Shortcuts.xml"); }

void put (const juce::File& file, const juce::String& text)
{
    // The folder must exist before the file can be written, and a test may put files there before
    // a processor is built.
    file.getParentDirectory().createDirectory();
    file.replaceWithText (text);
}

// Links command "cmd<i>" to note i for i < count; the mapping write follows each.
void linkCommands (MidiLearn& learn, MidiInput& input, int count)
{
    for (int i = 0; i < count; ++i)
    {
        const auto command = "cmd" + juce::String (i);
        learn.armLearning (command, {});
        // Plays the part of the MIDI input: the command's index goes in the upper part and the
        // note in the lower 8 bits, so index 3 with note 5 would be 773. serviceLearned then turns
        // the event into a link, which is why arming has to come first.
        input.learnedEvent.store (learn.commandIndex (command) * 256 + i);
        learn.serviceLearned();
    }
}

juce::String status (ProcessorRig& rig) { return rig.p.getStatus().message(); }
} // namespace

// A 640 KB "MidiLearn.xml" held the constructor for half a minute.
TEST (MidiFilesOnDisk, FilesLargerThanTheInstrumentWritesAreRefused)
{
    // The comment alone has as many characters as the limit, and the tags push the file over it.
    // The XML stays well formed, so size is the one reason to refuse it.
    const auto padding = "<!--" + juce::String::repeatedString ("x", (int) kMaxMidiFileBytes) + "-->";
    put (learnFile(), "<MIDILEARN cc0=\"7\">" + padding + "</MIDILEARN>");
    put (keysFile(), "<SHORTCUTS><KEY commande=\"play\" code=\"77\"/>" + padding + "</SHORTCUTS>");
    {
        // The processor reads both files while it is built, so they are put in place first. The
        // block ends this rig before the next one starts.
        ProcessorRig rig;
        EXPECT_EQ (rig.p.getMidiInput().knobCc[0].load(), -1);
        EXPECT_EQ (rig.p.getMidiLearn().shortcutKeys().keyOf ("play"), 0);
        // Both files are refused but the status shows one message, that of the shortcuts. With
        // that file deleted, the second rig shows the other.
        EXPECT_EQ (status (rig), "Shortcuts.xml NOT READ: LARGER THAN 256 KB");
    }
    keysFile().deleteFile();
    ProcessorRig rig;
    EXPECT_EQ (status (rig), "MidiLearn.xml NOT READ: LARGER THAN 256 KB");
}

TEST (MidiFilesOnDisk, ManyChildrenReadInOrder)
{
    std::string text = "<ANY>";
    // Codes start at 1 because 0 is what keyOf answers for a command without a key.
    for (int i = 0; i < 20000; ++i)
        text += "<KEY commande=\"c" + std::to_string (i) + "\" code=\"" + std::to_string (i + 1) + "\"/>";
    const auto xml = parseXmlText (text + "</ANY>");
    ASSERT_NE (xml, nullptr);
    ASSERT_EQ (xml->getNumChildElements(), 20000);
    EXPECT_EQ (xml->getChildElement (0)->getStringAttribute ("commande"), "c0");
    EXPECT_EQ (xml->getChildElement (19999)->getStringAttribute ("commande"), "c19999");
    EXPECT_EQ (shortcutsFromXml (*xml).size(), 20000u);
}

// A full disk cut "MidiLearn.xml" to 1500 bytes, reported success, and never tried again.
TEST (MidiFilesOnDisk, AFailedWriteKeepsTheOldFileSaysSoAndTheNextChangeRetries)
{
    ProcessorRig rig;
    auto& learn = rig.p.getMidiLearn();
    auto& keys = learn.shortcutKeys();
    // Forty links and forty keys make both files longer than 1500 bytes, as asserted below;
    // shorter files would fit under the limit and no write would fail.
    linkCommands (learn, rig.p.getMidiInput(), 40);
    for (int i = 0; i < 40; ++i)
        keys.bind ("cmd" + juce::String (i), 1000 + i);
    const auto learnBefore = learnFile().loadFileAsString(), keysBefore = keysFile().loadFileAsString();
    ASSERT_GT (learnBefore.length(), 1500);
    ASSERT_GT (keysBefore.length(), 1500);
    {
        // Writes beyond 1500 bytes fail while this object lives. The block ends before the
        // retries, which need the limit lifted.
        const FileSizeLimit limit (1500);
        EXPECT_FALSE (rig.p.getMidiProfiles().save ("Big", {}));
        // A new profile has no old file to fall back on, so nothing may remain under its name, and
        // the profile name stays empty.
        EXPECT_FALSE (rig.p.getMidiProfiles().folder().getChildFile ("Big.xml").exists());
        EXPECT_EQ (status (rig), "COULD NOT WRITE Big.xml");
        EXPECT_EQ (learn.profileName(), "");
        learn.setKnobCc (0, 21);
        EXPECT_EQ (learnFile().loadFileAsString(), learnBefore);
        EXPECT_EQ (status (rig), "COULD NOT WRITE MidiLearn.xml: OLD FILE KEPT");
        keys.bind ("play", 'M');
        EXPECT_EQ (keysFile().loadFileAsString(), keysBefore);
        EXPECT_EQ (status (rig), "COULD NOT WRITE Shortcuts.xml: OLD FILE KEPT");
    }
    // The failed write lost nothing in memory: knob 0 still has controller 21, and this write puts
    // it on disk.
    rig.p.getState().writeMapping();
    const auto xml = parseXmlFile (learnFile());
    ASSERT_NE (xml, nullptr);
    EXPECT_EQ (xml->getIntAttribute ("cc0"), 21) << "the next mapping write tries again";
    keys.bind ("stop", 'N');
    // Forty keys, plus "play", bound while writes failed, plus "stop" make 42.
    EXPECT_EQ (shortcutsFromXml (*parseXmlFile (keysFile())).size(), 42u);
    EXPECT_EQ (PresetLibrary::folder().findChildFiles (juce::File::findFiles, false, ".*").size(), 0) << "no temporary file left";
}

// The next learned key or link replaced an unreadable file.
TEST (MidiFilesOnDisk, UnreadableFilesAreMovedAsideBeforeAWrite)
{
    put (learnFile(), "<MIDILEARN cc0=\"7\"><m c=");
    put (keysFile(), "not xml at all");
    // Takes the first backup name, so the shortcuts have to move to the one numbered (2) and leave
    // this file as it is.
    put (presetFile ("Shortcuts-unreadable.xml.bak"), "an older one");
    ProcessorRig rig;
    auto& learn = rig.p.getMidiLearn();
    // Binding a key causes a write, and the unreadable file is moved aside before that write
    // replaces it.
    learn.shortcutKeys().bind ("play", 'M');
    EXPECT_EQ (status (rig), "Shortcuts.xml WAS UNREADABLE: MOVED TO Shortcuts-unreadable (2).xml.bak");
    EXPECT_EQ (presetFile ("Shortcuts-unreadable (2).xml.bak").loadFileAsString(), "not xml at all");
    EXPECT_EQ (presetFile ("Shortcuts-unreadable.xml.bak").loadFileAsString(), "an older one");
    EXPECT_EQ (learn.shortcutKeys().keyOf ("play"), 'M');
    ASSERT_NE (parseXmlFile (keysFile()), nullptr);

    // No backup of this file exists yet, so the name without a number is used.
    learn.setKnobCc (2, 30);
    EXPECT_EQ (status (rig), "MidiLearn.xml WAS UNREADABLE: MOVED TO MidiLearn-unreadable.xml.bak");
    EXPECT_EQ (presetFile ("MidiLearn-unreadable.xml.bak").loadFileAsString(), "<MIDILEARN cc0=\"7\"><m c=");
    const auto xml = parseXmlFile (learnFile());
    ASSERT_NE (xml, nullptr);
    EXPECT_EQ (xml->getIntAttribute ("cc2"), 30);

    // Well-formed XML, but with a root that is not MIDILEARN: it is moved aside too, this time as
    // (2) because the first name is now taken.
    put (learnFile(), "<OTHER/>");
    learn.setKnobCc (2, 31);
    EXPECT_EQ (status (rig), "MidiLearn.xml WAS UNREADABLE: MOVED TO MidiLearn-unreadable (2).xml.bak") << "a foreign root too";
    // The moved files end in .bak, which keeps them out of a search for *.xml.
    for (const auto& f : PresetLibrary::folder().findChildFiles (juce::File::findFiles, false, "*.xml"))
        EXPECT_FALSE (f.getFileName().contains ("unreadable")) << "nothing moved aside looks like a preset";
}

// With both of its names taken in the trash, a deleted profile replaced a trashed one.
TEST (MidiFilesOnDisk, DeletedProfilesNeverReplaceTrashedOnes)
{
    ProcessorRig rig;
    auto& profiles = rig.p.getMidiProfiles();
    const auto trash = profiles.folder().getChildFile (".corbeille");
    trash.createDirectory();
    put (trash.getChildFile ("Set.xml"), "own name");
    const auto now = juce::Time::getCurrentTime();
    // The stamp counts whole seconds. Taking this second and the next two makes the stamped name
    // collide even if the clock moves on before the profile is removed.
    for (int s = 0; s < 3; ++s)
        put (trash.getChildFile ("Set - " + (now + juce::RelativeTime::seconds (s)).formatted ("%Y%m%d-%H%M%S") + ".xml"), "stamped");
    ASSERT_TRUE (profiles.save ("Set", {}));
    // Read before the removal, because the name it gets in the trash is not known and the file is
    // found again by its content.
    const auto saved = profiles.folder().getChildFile ("Set.xml").loadFileAsString();
    ASSERT_TRUE (profiles.remove ("Set"));
    EXPECT_FALSE (profiles.folder().getChildFile ("Set.xml").exists());
    const auto trashed = trash.findChildFiles (juce::File::findFiles, false, "*.xml");
    // One file with its own name, three stamped ones and the newly deleted profile.
    ASSERT_EQ (trashed.size(), 5);
    int kept = 0;
    for (const auto& f : trashed)
        kept += f.loadFileAsString() == saved ? 1 : 0;
    EXPECT_EQ (kept, 1);
    EXPECT_EQ (trash.getChildFile ("Set.xml").loadFileAsString(), "own name");

    ASSERT_TRUE (profiles.save ("Other", {}));
    trash.deleteRecursively();
    // A plain file under the trash folder's name makes the move fail; the profile must then stay
    // where it was.
    put (trash, "a file where the trash folder goes");
    EXPECT_FALSE (profiles.remove ("Other"));
    EXPECT_TRUE (profiles.folder().getChildFile ("Other.xml").existsAsFile());
    EXPECT_EQ (status (rig), "PROFILE Other NOT DELETED: COULD NOT MOVE IT TO THE TRASH");
}
