// The three sound lists: my sound files, the sounds in use in presets (favourites first,
// unreadable presets skipped), one default sound per machine, and ordering by machine.
#include "machines/MachineRegistry.h"
#include "machines/ParamIds.h"
#include "project/ProcessorHarness.h"
#include "tests/project/FileFixtures.h"

#include <gtest/gtest.h>

using namespace tarvo;
using namespace tarvo::test;

namespace
{
// Checks what the sound lists contain and in which order, using real preset and sound files on
// disk. The constructor empties the patterns, so a track appears in a preset's sounds only because
// of what the test did to it. A preset here is a copy of the processor's present state, so a test
// has to make its edit and call markEdited before writePreset. Most comparisons go through
// names(), which covers both content and order.
class SoundListsTest : public ::testing::Test
{
protected:
    std::unique_ptr<ProcessorRig> rig = std::make_unique<ProcessorRig>();
    TarvoAudioProcessor& p = rig->p;
    SoundLists& lists = p.getSoundLists();

    SoundListsTest()
    {
        // No steps anywhere, so only what a test sets makes a track count as in use.
        auto& bank = p.getPatterns();
        // Each pattern is marked as edited after being replaced, as the tests also do after
        // changing a step directly.
        for (int i = 0; i < PatternBank::kPatterns; ++i)
        {
            bank.pattern (i) = seq::Pattern {};
            bank.markEdited (i);
        }
    }

    // The processor's state as a preset file, optionally marked favourite.
    juce::File writePreset (const juce::String& name, bool favourite = false)
    {
        // The state goes through text into a separate document, so the favourite mark ends up in
        // the file and not in the running processor.
        const auto xml = juce::parseXML (p.getState().asXmlText());
        if (favourite)
            xml->getChildByName ("mapping")->setAttribute ("favori", 1);
        return writeText (PresetLibrary::folder().getChildFile (name + ".xml"), xml->toString());
    }

    static juce::StringArray names (const std::vector<SoundEntry>& list)
    {
        // Keeps the list's order, so comparing the result also checks sorting.
        juce::StringArray n;
        for (const auto& e : list)
            n.add (e.name);
        return n;
    }

    static juce::String listed (const char* preset, const char* track, const juce::String& code)
    {
        // The name the list gives a preset's sound: preset, track and machine code, joined by the
        // separator.
        return juce::String (preset) + SoundEntry::separator() + track + SoundEntry::separator() + code;
    }

    // Asks the processor for the code, so the tests do not rely on which machine a track starts
    // with.
    juce::String codeOf (int t) { return MachineRegistry::get (p.getMachines().requested (t)).code; }
};

// A bare entry with just the fields that sorting needs and a name to recognise it by.
SoundEntry entry (int family, int machine, const char* name)
{
    SoundEntry e;
    e.family = family;
    e.machine = machine;
    e.name = name;
    return e;
}
} // namespace

// Two things put a track in use, a step in a pattern or a moved parameter; this test makes one
// preset of each kind and one of neither.
TEST_F (SoundListsTest, APresetGivesTheSoundsOfTracksInUseOnly)
{
    writePreset ("Plain");
    EXPECT_TRUE (lists.presetSounds().empty());

    // A single step in one pattern is enough.
    p.getPatterns().pattern (40).tracks[2].steps[7].trig = 1;
    p.getPatterns().markEdited (40);
    const auto stepFile = writePreset ("Step");
    // The step is taken out again, so track 6 with its moved cutoff is the only one in use in
    // "Moved".
    p.getPatterns().pattern (40).tracks[2].steps[7].trig = 0;
    p.getPatterns().markEdited (40);
    rig->param (ParamIds::cutoff (5)).setValueNotifyingHost (0.1f);
    writePreset ("Moved");

    const auto list = lists.presetSounds();
    // "Moved" comes first although it was written last: the order follows the preset names.
    EXPECT_EQ (names (list), (juce::StringArray { listed ("Moved", "CP", codeOf (5)), listed ("Step", "HT", codeOf (2)) }));
    ASSERT_EQ (list.size(), 2u);
    const auto& e = list[1];
    EXPECT_EQ (e.source, SoundEntry::Source::preset);
    EXPECT_EQ (e.presetName, juce::String ("Step"));
    EXPECT_EQ (e.trackName, juce::String ("HT"));
    EXPECT_EQ (e.code, codeOf (2));
    EXPECT_EQ (e.machine, p.getMachines().requested (2));
    EXPECT_EQ (e.family, (int) MachineRegistry::get (e.machine).family);
    EXPECT_EQ (e.file, stepFile);
    ASSERT_NE (e.sound, nullptr);
    EXPECT_EQ (e.sound->getStringAttribute ("machine"), MachineRegistry::slotId (e.machine));
    // One child for each of the 28 sound values, and nothing else.
    EXPECT_EQ (e.sound->getNumChildElements(), 28);
}

TEST_F (SoundListsTest, AMovedMachineValueMakesATrackInUse)
{
    auto& param = rig->param (ParamIds::machineParam (9, 0));
    // Jumps to the far side of wherever the value is, so it moves by at least 0.4 whatever the
    // default: 0.6 goes to 0.1, and 0.5 goes to 0.9.
    param.setValueNotifyingHost (param.getValue() > 0.5f ? 0.1f : 0.9f);
    writePreset ("Knob");
    EXPECT_EQ (names (lists.presetSounds()), (juce::StringArray { listed ("Knob", "OH", codeOf (9)) }));
}

TEST_F (SoundListsTest, TheSoundsOfPresetsNamedWithATildeFirstSaveInTheSoundFolder)
{
    auto& param = rig->param (ParamIds::machineParam (9, 0));
    param.setValueNotifyingHost (param.getValue() > 0.5f ? 0.1f : 0.9f);
    const auto text = p.getState().asXmlText();
    // The path is joined as text, because getChildFile would take a name starting with "~" as an
    // absolute path on systems other than Windows.
    for (const juce::String name : { "~kit", "~", "~root" })
        writeText (juce::File (PresetLibrary::folder().getFullPathName() + "/" + name + ".xml"), text);
    const auto list = lists.presetSounds();
    ASSERT_EQ (list.size(), 3u);
    for (const auto& entry : list)
    {
        const juce::File saved (p.getSounds().save (entry));
        // The preset's name becomes the start of the sound's file name, so a leading "~" must not
        // lead the save out of the folder.
        EXPECT_EQ (saved.getParentDirectory(), p.getSounds().directory()) << entry.name;
        EXPECT_TRUE (saved.getFileName().startsWith (entry.presetName + " - OH - ")) << saved.getFullPathName();
        EXPECT_TRUE (saved.existsAsFile()) << entry.name;
    }
}

TEST_F (SoundListsTest, FavouritePresetsComeFirstAndUnreadableOnesAreSkippedAndNamed)
{
    p.getPatterns().current().tracks[0].steps[0].trig = 1;
    p.getPatterns().markEdited (p.getPatterns().currentIndex());
    writePreset ("A plain");
    // By name this would come last, so its first place below is due to the favourite mark alone.
    writePreset ("Z loved", true);
    // Two ways to be unreadable: text that is not XML, and XML with a different root.
    writeText (PresetLibrary::folder().getChildFile ("M broken.xml"), "not xml");
    writeText (PresetLibrary::folder().getChildFile ("N other.xml"), "<OTHER/>");

    juce::StringArray skipped;
    const auto list = lists.presetSounds (&skipped);
    EXPECT_EQ (names (list), (juce::StringArray { listed ("Z loved", "BD", codeOf (0)), listed ("A plain", "BD", codeOf (0)) }));
    // Skipped presets are reported by file name, extension included, and do not stop the others
    // from being listed.
    EXPECT_EQ (skipped, juce::StringArray ({ "M broken.xml", "N other.xml" }));
}

TEST_F (SoundListsTest, APresetSampleTrackCarriesItsSamplePaths)
{
    // Placed inside the sample folder, so that the sound gets a relative path besides the full
    // one.
    const auto file = writeConstantWav (PresetLibrary::sampleFolder().getChildFile ("one/hat.wav"), 0.1, 8000.0, { 0.2f });
    p.getMachines().select (8, MachineRegistry::indexOfId ("rm_play"));
    ASSERT_TRUE (p.getSamples().loadSample (8, file, false));
    p.getPatterns().current().tracks[8].steps[0].trig = 1;
    p.getPatterns().markEdited (p.getPatterns().currentIndex());
    writePreset ("Hats");
    const auto list = lists.presetSounds();
    ASSERT_EQ (list.size(), 1u);
    EXPECT_EQ (list[0].sound->getStringAttribute ("sample"), file.getFullPathName());
    EXPECT_EQ (list[0].sound->getStringAttribute ("samplerel"), juce::String ("one/hat.wav"));
}

TEST_F (SoundListsTest, TheFactoryListHasOneSampleFreeSoundPerMachineInCatalogueOrder)
{
    const auto list = lists.factorySounds();
    // An assertion that stops the test, since the loop below indexes the list by machine number.
    ASSERT_EQ ((int) list.size(), MachineRegistry::count());
    for (int m = 0; m < MachineRegistry::count(); ++m)
    {
        const auto& e = list[(size_t) m];
        EXPECT_EQ (e.source, SoundEntry::Source::factory);
        EXPECT_EQ (e.machine, m);
        EXPECT_EQ (e.name, juce::String (MachineRegistry::get (m).code));
        EXPECT_EQ (e.code, e.name);
        EXPECT_EQ (e.family, (int) MachineRegistry::get (m).family);
        ASSERT_NE (e.sound, nullptr);
        EXPECT_FALSE (e.sound->hasAttribute ("sample"));
        EXPECT_EQ (e.sound->getStringAttribute ("machine"), MachineRegistry::slotId (m));
    }
    // Just below and just past the valid range, then two larger numbers: each gives null.
    for (const int bad : { -1, MachineRegistry::count(), 127, 128 })
        EXPECT_EQ (lists.factorySound (bad), nullptr) << bad;
}

TEST_F (SoundListsTest, MySoundsListTheFilesButTheAuditionCopy)
{
    const auto folder = p.getSounds().directory();
    // Not a valid sound document, yet it is listed: the list goes by file name and does not open
    // the files.
    writeText (folder.getChildFile ("b kick.tvsound"), "not even read");
    writeText (folder.getChildFile ("a snare.tvsound"), "<TARVO_SOUND/>");
    writeText (folder.getChildFile ("_audition_avant.tvsound"), "<TARVO_SOUND/>");
    writeText (folder.getChildFile ("notes.txt"), "x");
    const auto list = lists.mySounds();
    EXPECT_EQ (names (list), juce::StringArray ({ "a snare", "b kick" }));
    EXPECT_EQ (list[0].source, SoundEntry::Source::mine);
    EXPECT_EQ (list[0].file, folder.getChildFile ("a snare.tvsound"));
    // For the same reason the machine is still unknown, -1, and there is no sound element.
    EXPECT_EQ (list[0].machine, -1);
    EXPECT_EQ (list[0].sound, nullptr);
}

TEST_F (SoundListsTest, OrderingByMachineIsStable)
{
    // Shuffled on purpose, with repeated machines: y1 and y2 share machine 2, and the three x
    // entries share machine 20.
    std::vector<SoundEntry> list { entry (3, 20, "x1"), entry (0, 2, "y1"), entry (3, 20, "x2"), entry (0, -1, "mine"),
                                   entry (0, 0, "z"),   entry (3, 19, "w"),  entry (0, 2, "y2"),  entry (3, 20, "x3") };
    SoundLists::sortByMachine (list);
    // The entry with machine -1 comes before machine 0, and entries of the same machine keep the
    // order they had: y1 before y2, then x1, x2, x3.
    EXPECT_EQ (names (list), juce::StringArray ({ "mine", "z", "y1", "y2", "w", "x1", "x2", "x3" }));
}
