// The global "MidiLearn.xml" through a whole processor: when it is written,
// what it keeps, and what bad files load.
#include "project/ProcessorHarness.h"
#include "project/PresetLibrary.h"

#include <gtest/gtest.h>

using namespace tarvo;
using namespace tarvo::test;

namespace
{
// PresetLibrary::folder() decides the place, so the tests in this file share one path. A
// ProcessorRig built later loads what an earlier one left there, which some tests rely on and
// others prevent by deleting the file.
juce::File learnFile() { return PresetLibrary::folder().getChildFile ("MidiLearn.xml"); }

// Arms a command, lets the audio thread catch a note, binds it on the tick.
void learnNote (ProcessorRig& rig, const juce::String& command, int note)
{
    // Arming has to come before the block, because the note is caught while the block runs. The
    // binding waits for messageThreadWork.
    rig.p.getMidiLearn().armLearning (command, {});
    juce::MidiBuffer midi;
    midi.addEvent (juce::MidiMessage::noteOn (1, note, (juce::uint8) 100), 0);
    rig.block (ProcessorRig::kBlock, midi);
    rig.p.messageThreadWork();
}
} // namespace

TEST (MidiLearnFile, AFreshInstanceWritesNoFileAndTheFirstLearnedLinkDoes)
{
    ProcessorRig rig;
    rig.p.messageThreadWork();
    // A direct write request is made as well as the tick, so the missing file shows that a default
    // set-up is held back, not merely that nobody asked for a write.
    rig.p.getState().writeMapping();
    EXPECT_FALSE (learnFile().exists());

    learnNote (rig, "play", 60);
    ASSERT_TRUE (learnFile().existsAsFile());
    const auto xml = juce::parseXML (learnFile());
    ASSERT_NE (xml, nullptr);
    EXPECT_TRUE (xml->hasTagName ("MIDILEARN"));
    const auto* link = xml->getChildByName ("m");
    ASSERT_NE (link, nullptr);
    EXPECT_EQ (link->getStringAttribute ("c"), "play");
    EXPECT_EQ (link->getIntAttribute ("note"), 60);
    EXPECT_EQ (rig.p.getMidiLearn().messages().texts[2], "PLAY = NOTE 60");
}

TEST (MidiLearnFile, EverythingSurvivesAPadNoteChange)
{
    juce::String written;
    {
        ProcessorRig first;
        auto& learn = first.p.getMidiLearn();
        learnNote (first, "play", 60);
        learn.armLearning ("bar:save", "SAVE");
        // The event packs the command index times 256, plus 128 for a controller, plus the number.
        // With index 1 and controller 74 that is 256 + 128 + 74 = 458. A note leaves out the 128.
        first.p.getMidiInput().learnedEvent.store (learn.commandIndex ("bar:save") * 256 + 128 + 74);
        learn.serviceLearned();
        learn.setKnobCc (3, 21);
        learn.setPadKey (2, 'W');
        learn.reloadKey.store ('P');
        first.p.getMidiInput().padBase.store (48);
        first.p.getMidiInput().reloadNote.store (30);
        learn.setPickupActive (false);
        // padBase, reloadNote and reloadKey were stored straight into atomics, with no setter to
        // report the change, so the write is requested here.
        first.p.getState().writeMapping();
        // The text is read before the scope ends, and the first processor is gone before the
        // second one loads the file.
        written = learnFile().loadFileAsString();
    }
    ASSERT_TRUE (written.contains ("cc3=\"21\"") && written.contains ("bar:save") && written.contains ("pickup=\"0\""));

    ProcessorRig second;
    EXPECT_EQ (second.p.getMidiLearn().linkText ("play"), "NOTE 60");
    EXPECT_EQ (second.p.getMidiLearn().linkText ("bar:save"), "CC 74");
    EXPECT_FALSE (second.p.getMidiLearn().pickupEnabled());
    second.p.getKit().setNote (0, 40);
    second.p.getState().writeMapping();
    // The whole text is compared, so a setting lost while loading would be missing from this
    // rewrite. Pad 0 going from 36 to 40 is the one difference allowed.
    EXPECT_EQ (learnFile().loadFileAsString(), written.replace ("note0=\"36\"", "note0=\"40\""));
}

TEST (MidiLearnFile, UnchangedSetUpIsNotRewrittenAndADeletedFileWaitsForAChange)
{
    ProcessorRig rig;
    // No writeMapping call follows: setting a knob's controller writes the file by itself.
    rig.p.getMidiLearn().setKnobCc (0, 10);
    ASSERT_TRUE (learnFile().existsAsFile());
    learnFile().deleteFile();
    rig.p.getState().writeMapping();
    EXPECT_FALSE (learnFile().exists()) << "the same set-up is not written again";
    rig.p.getMidiLearn().setKnobCc (0, 11);
    EXPECT_TRUE (learnFile().existsAsFile());
}

TEST (MidiLearnFile, BadFilesLoadWhatIsValid)
{
    struct Case
    {
        const char* name;
        juce::String text;
        // These are the values expected after loading, not those in the text. For cc0 and padBase,
        // -1 means that none is set.
        int note0, cc0, padBase;
        bool pickup;
    };
    // The 3000 different names go far past kMaxCommands, and i % 200 also gives notes above 127.
    // The valid note0 must load all the same.
    juce::String many = "<MIDILEARN note0=\"50\">";
    for (int i = 0; i < 3000; ++i)
        many << "<m c=\"cmd" << i << "\" note=\"" << (i % 200) << "\"/>";
    many << "</MIDILEARN>";
    // XML that does not parse leaves the defaults, even where note0 was complete before the cut.
    // Numbers out of range are clamped: 500 becomes 127, -40 becomes -1 and 999 becomes 112. Text
    // that is no number counts as 0, not as absent.
    const Case cases[] = {
        { "truncated", "<MIDILEARN note0=\"50\" cc0=\"7\"><m c=\"play\" no", 36, -1, -1, true },
        { "another root", "<SHORTCUTS note0=\"50\"/>", 36, -1, -1, true },
        { "out of range", "<MIDILEARN note0=\"500\" cc0=\"-40\" padbase=\"999\" pickup=\"0\"/>", 127, -1, 112, false },
        { "not numbers", "<MIDILEARN note0=\"nan\" cc0=\"inf\" padbase=\"1e999\" pickup=\"x\"/>", 0, 0, 0, false },
        { "huge numbers", "<MIDILEARN note0=\"99999999999999999999999\" cc0=\"-99999999999999999999\"/>", 127, -1, -1, true },
        { "thousands of links", many, 50, -1, -1, true },
        { "empty", "", 36, -1, -1, true },
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.name);
        // The file has to be in place before the rig is built, because the processor loads it
        // during construction and nothing in the loop asks for a load.
        learnFile().replaceWithText (c.text);
        ProcessorRig rig;
        EXPECT_EQ (rig.p.getKit().noteOfSlot (0), c.note0);
        EXPECT_EQ (rig.p.getMidiInput().knobCc[0].load(), c.cc0);
        EXPECT_EQ (rig.p.getMidiInput().padBase.load(), c.padBase);
        EXPECT_EQ (rig.p.getMidiLearn().pickupEnabled(), c.pickup);
        EXPECT_LE (rig.p.getMidiLearn().commandCount(), MidiCommandNames::kMaxCommands);
        learnFile().deleteFile();
    }
}

TEST (MidiLearnFile, StateMappingKeepsLinksKeysAndControllers)
{
    ProcessorRig rig;
    auto& learn = rig.p.getMidiLearn();
    learnNote (rig, "step5", 61);
    learn.setKnobCc (7, 99);
    learn.shortcutKeys().bind ("play", 'M');
    juce::MemoryBlock state;
    rig.p.getStateInformation (state);
    // With both files deleted, the second processor can get its links, controllers and keys from
    // the state block alone.
    learnFile().deleteFile();
    PresetLibrary::folder().getChildFile ("Shortcuts.xml").deleteFile();

    ProcessorRig other;
    other.p.setStateInformation (state.getData(), (int) state.getSize());
    EXPECT_EQ (other.p.getMidiLearn().linkText ("step5"), "NOTE 61");
    EXPECT_EQ (other.p.getMidiInput().knobCc[7].load(), 99);
    EXPECT_EQ (other.p.getMidiLearn().shortcutKeys().keyOf ("play"), 'M');
    EXPECT_TRUE (PresetLibrary::folder().getChildFile ("Shortcuts.xml").existsAsFile()) << "a state with shortcuts writes the file";
}
