// MIDI profiles and learned keys: built-in and saved profiles, names that
// would leave the profile folder, automatic profiles by device, shortcuts.
#include "editing/MidiProfiles.h"
#include "project/ProcessorHarness.h"
#include "project/PresetLibrary.h"

#include <juce_gui_basics/juce_gui_basics.h>

#include <gtest/gtest.h>

using namespace tarvo;
using namespace tarvo::test;

namespace
{
// A whole processor with two MidiProfiles on the same MidiLearn: the processor's own, and one
// whose device list the test controls. The members are built in order, so devices and rig must
// stay above what refers to them.
struct ProfileRig
{
    juce::StringArray devices;
    ProcessorRig rig;
    MidiLearn& learn = rig.p.getMidiLearn();
    MidiInput& input = rig.p.getMidiInput();
    MidiProfiles& profiles = rig.p.getMidiProfiles();
    // The list is read through the callback, so a test plugs a device in or out by editing devices
    // and then calling own.service().
    MidiProfiles own { learn, [] { return PresetLibrary::folder(); }, [this] { return devices; } };

    // The second object borrows the processor's setupChange, so its loads change the set-up in the
    // same way as the processor's own.
    ProfileRig() { own.setupChange = profiles.setupChange; }

    std::vector<int> knobs() const
    {
        std::vector<int> out;
        for (const auto& k : input.knobCc)
            out.push_back (k.load());
        return out;
    }
};

// Every file below a folder, by path.
juce::StringArray filesUnder (const juce::File& folder)
{
    juce::StringArray paths;
    for (const auto& f : folder.findChildFiles (juce::File::findFiles, true, "*"))
        paths.add (f.getFullPathName());
    return paths;
}
} // namespace

TEST (MidiProfiles, BuiltInProfileSetsTheKnobsAndDropsControllerLinks)
{
    const auto r = std::make_unique<ProfileRig>();
    // One link of each kind is made first. Controller 5 is also among the profile's knob
    // controllers 1 to 8, while note 40 clashes with nothing.
    r->input.ccCommand[5].store (r->learn.commandIndex ("play"));
    r->input.noteCommand[40].store (r->learn.commandIndex ("stop"));
    ASSERT_TRUE (r->profiles.load ("LPD8 (knobs CC 1-8)"));
    EXPECT_EQ (r->knobs(), (std::vector<int> { 1, 2, 3, 4, 5, 6, 7, 8 }));
    EXPECT_EQ (r->input.ccCommand[5].load(), -1);
    EXPECT_EQ (r->learn.linkText ("stop"), "NOTE 40") << "note links stay";
    EXPECT_EQ (r->learn.profileName(), "LPD8 (knobs CC 1-8)");
    EXPECT_FALSE (r->rig.p.getUndo().modified()) << "a clean state stays clean";
    EXPECT_FALSE (r->profiles.load ("lpd8 (knobs cc 1-8)")) << "names are exact";
}

TEST (MidiProfiles, SavingRefusesBuiltInNamesAndWritesOthers)
{
    const auto r = std::make_unique<ProfileRig>();
    // Saving ignores case and outer spaces when it compares with the built-in names, although
    // loading wants the exact name. Otherwise two profiles could differ by their capitals alone.
    EXPECT_FALSE (r->profiles.save (" lpd8 (knobs cc 1-8) ", {}));
    EXPECT_FALSE (r->profiles.save ("   ", {}));
    r->learn.setKnobCc (0, 70);
    ASSERT_TRUE (r->profiles.save ("Live Set", "My Keys"));
    const auto file = r->profiles.folder().getChildFile ("Live Set.xml");
    ASSERT_TRUE (file.existsAsFile());
    const auto xml = juce::parseXML (file);
    EXPECT_TRUE (xml->hasTagName ("MIDIPROFIL"));
    EXPECT_EQ (xml->getStringAttribute ("appareil"), "My Keys");
    // The keys of the pads stay out of a profile; it holds the MIDI side of the set-up.
    EXPECT_FALSE (xml->hasAttribute ("key0"));
    EXPECT_EQ (r->learn.profileName(), "Live Set");

    const auto list = r->profiles.list();
    // Two built-in profiles come first, so the saved one is third, at index 2.
    ASSERT_EQ (list.size(), 3u);
    EXPECT_EQ (list[2].name, "Live Set");
    EXPECT_EQ (list[2].device, "My Keys");

    juce::File movedTo;
    // Removing moves the file to the trash folder and reports the new place through the pointer.
    // The profile was the current one, so its name is cleared as well.
    ASSERT_TRUE (r->profiles.remove ("Live Set", &movedTo));
    EXPECT_EQ (r->learn.profileName(), "");
    EXPECT_TRUE (r->profiles.folder().getChildFile (".corbeille/Live Set.xml").existsAsFile());
    EXPECT_EQ (movedTo, r->profiles.trashFolder().getChildFile ("Live Set.xml"));
}

TEST (MidiProfiles, NamesThatLeaveTheFolderWriteNothing)
{
    const auto r = std::make_unique<ProfileRig>();
    const auto home = juce::File::getSpecialLocation (juce::File::userHomeDirectory);
    // The list is taken once the rig exists, so files made while building it do not count as new.
    const auto before = filesUnder (home);
    for (const auto* name : { "~x", "~", "../x", "..", "/tmp/x", "~/x" })
    {
        SCOPED_TRACE (name);
        // The result is not checked, because a name may be refused or turned into a file of the
        // folder. What matters is where the file ends up.
        r->profiles.save (name, {});
        const auto f = r->profiles.fileFor (name);
        EXPECT_TRUE (f == juce::File() || f.getParentDirectory() == r->profiles.folder());
        EXPECT_FALSE (home.getChildFile ("x.xml").exists());
        // A name that gives no file must not load either.
        EXPECT_FALSE (r->profiles.load (name) && f == juce::File());
    }
    for (const auto& path : filesUnder (home))
    {
        if (! before.contains (path))
        {
            // MidiLearn.xml is allowed because it keeps the name of the current profile, which a
            // successful save changes.
            EXPECT_TRUE (juce::File (path).isAChildOf (r->profiles.folder()) || juce::File (path).getFileName() == "MidiLearn.xml") << path;
        }
    }
}

TEST (MidiProfiles, NamesWithATildeFirstAreProfilesOfTheFolderAndOfItsTrash)
{
    const auto r = std::make_unique<ProfileRig>();
    // Outside Windows, JUCE reads a path starting with ~ as a home folder, so these names could
    // lead out of the profile folder if they were resolved like any other child path.
    for (const juce::String name : { "~x", "~", "~root" })
    {
        SCOPED_TRACE (name);
        ASSERT_TRUE (r->profiles.save (name, {}));
        const auto file = r->profiles.fileFor (name);
        // The paths are compared as text, so the expected one is not itself resolved by
        // juce::File, which could expand the ~.
        EXPECT_EQ (file.getFullPathName(), r->profiles.folder().getFullPathName() + "/" + name + ".xml");
        EXPECT_TRUE (file.existsAsFile());
        juce::File movedTo;
        ASSERT_TRUE (r->profiles.remove (name, &movedTo));
        EXPECT_EQ (movedTo.getFullPathName(), r->profiles.trashFolder().getFullPathName() + "/" + name + ".xml");
        EXPECT_TRUE (movedTo.existsAsFile());
    }
}

TEST (MidiProfiles, ProfileFilesKeepNoteLinksUnlessTheyBringOne)
{
    const auto r = std::make_unique<ProfileRig>();
    r->input.noteCommand[40].store (r->learn.commandIndex ("stop"));
    const auto folder = r->profiles.folder();
    folder.createDirectory();
    // The first file brings a controller link and no note link. The second brings a note link and
    // gives knob 0 controller 30, the one that the first file linked to "play".
    folder.getChildFile ("Ccs.xml").replaceWithText ("<MIDIPROFIL cc0=\"20\"><m c=\"play\" cc=\"30\"/></MIDIPROFIL>");
    folder.getChildFile ("Notes.xml").replaceWithText ("<MIDIPROFIL cc0=\"30\"><m c=\"play\" note=\"41\"/></MIDIPROFIL>");
    ASSERT_TRUE (r->profiles.load ("Ccs"));
    EXPECT_EQ (r->learn.linkText ("stop"), "NOTE 40");
    EXPECT_EQ (r->learn.linkText ("play"), "CC 30");
    EXPECT_EQ (r->knobs()[1], -1) << "an absent knob is cleared";
    ASSERT_TRUE (r->profiles.load ("Notes"));
    // The file brought a note link, so its note links replace the present ones, and "stop" loses
    // note 40.
    EXPECT_EQ (r->learn.linkText ("stop"), "");
    EXPECT_EQ (r->learn.linkText ("play"), "NOTE 41");
    EXPECT_EQ (r->input.ccCommand[30].load(), -1) << "knob controllers win over links";
}

TEST (MidiProfiles, DevicesChooseTheLongestMatchUnlessOwnLinksExist)
{
    const auto r = std::make_unique<ProfileRig>();
    const auto folder = r->profiles.folder();
    folder.createDirectory();
    // This device text is a longer match for "LPD8 mk2 port" than plain "LPD8" would be.
    folder.getChildFile ("Mk2.xml").replaceWithText ("<MIDIPROFIL cc0=\"40\" appareil=\"LPD8 mk2\"/>");
    // A knob controller set by hand counts as a link of the user's own, so the new device gets a
    // message instead of a profile.
    r->learn.setKnobCc (5, 90);
    r->devices.add ("LPD8 mk2 port");
    r->own.service();
    EXPECT_EQ (r->learn.messages().texts[0], "MIDI: LPD8 mk2 port > YOUR OWN LINKS KEPT -- LOAD A PROFILE BY HAND");
    EXPECT_EQ (r->learn.messages().texts[1], "MIDI LINKS");
    EXPECT_EQ (r->knobs()[5], 90);

    r->learn.setKnobCc (5, -1);
    r->devices.clear();
    // This call lets the empty list be noticed. Without it the device would look as if it had
    // never left, and plugging it in again would do nothing.
    r->own.service();
    r->devices.add ("LPD8 mk2 port");
    r->own.service();
    EXPECT_EQ (r->learn.profileName(), "Mk2") << "a device seen again is handled again";
    EXPECT_EQ (r->knobs()[0], 40);
    // The short text keeps six characters of the device name: "LPD8 mk2 port" becomes "LPD8 m".
    EXPECT_EQ (r->learn.messages().texts[1], "MIDI LPD8 m");
}

TEST (MidiProfiles, DeviceListSeamFeedsTheProcessor)
{
    const auto r = std::make_unique<ProfileRig>();
    korvel::addMidiDeviceSeen ("MPK218 USB");
    r->rig.p.messageThreadWork();
    // The list of seen devices lives outside the rig, so the name is taken out again before the
    // checks; left in, it would reach the processors of later tests.
    korvel::removeMidiDeviceSeen ("MPK218 USB");
    EXPECT_EQ (r->learn.profileName(), "MPK218 (knobs CC 70-77)");
    EXPECT_EQ (r->knobs()[7], 77);
}

TEST (Shortcuts, LearningKeys)
{
    const auto r = std::make_unique<ProfileRig>();
    auto& keys = r->learn.shortcutKeys();
    struct Case
    {
        int code;
        const char* message;
    };
    // Three keys that the instrument already uses are refused, each with its name in the message.
    // The last, M, is free and gets bound.
    const Case cases[] = {
        { juce::KeyPress::spaceKey, "KEY SPACEBAR IS ALREADY USED BY THE INSTRUMENT" },
        { 'Q', "KEY Q IS ALREADY USED BY THE INSTRUMENT" },
        { juce::KeyPress::escapeKey, "KEY ESCAPE IS ALREADY USED BY THE INSTRUMENT" },
        { 'M', "Play: KEY M" },
    };
    for (const auto& c : cases)
    {
        keys.armLearning ("play", "Play");
        EXPECT_EQ (keys.learn (c.code), c.message);
        EXPECT_EQ (keys.armedCommand(), "") << "disarmed whatever follows";
    }
    EXPECT_EQ (keys.keyOf ("play"), 'M');
    keys.armLearning ("stop", "Stop");
    // M still belongs to "play" at this point. A key has one command at most, so "play" is left
    // with 0, which means no key.
    keys.learn ('M');
    EXPECT_EQ (keys.keyOf ("play"), 0) << "the key moves to the new command";
    EXPECT_EQ (keys.commandOf ('M'), "stop");
    EXPECT_EQ (keys.learn ('N'), "") << "nothing armed";

    // No save is called here: learning the keys has already written the file.
    const auto xml = juce::parseXML (keys.file());
    ASSERT_NE (xml, nullptr);
    EXPECT_TRUE (xml->hasTagName ("SHORTCUTS"));
}

TEST (Shortcuts, BadFilesLoadWhatIsValid)
{
    const auto r = std::make_unique<ProfileRig>();
    auto& keys = r->learn.shortcutKeys();
    juce::String many = "<ANY>";
    // The codes run from 1 to 5000, all different, so no entry takes the key of another. They
    // start at i + 1 because code 0 means no key.
    for (int i = 0; i < 5000; ++i)
        many << "<KEY commande=\"c" << i << "\" code=\"" << (i + 1) << "\"/>";
    // Three entries must be skipped: one with code 0, one without a command and one whose code is
    // not a number. That leaves the 5000 good ones.
    many << "<KEY commande=\"zero\" code=\"0\"/><KEY code=\"5\"/><KEY commande=\"nan\" code=\"nan\"/></ANY>";
    struct Case
    {
        juce::String text;
        size_t count;
    };
    // The cut text gives 0 keys although its first entry is complete. The root's name does not
    // matter, as ANY and OTHER both load, and a code too large for an int still counts as a key.
    for (const auto& c : { Case { many, 5000 }, Case { "<SHORTCUTS><KEY commande=\"a\" code=\"65\"/><KE", 0 },
                           Case { "<OTHER><KEY commande=\"a\" code=\"99999999999999\"/></OTHER>", 1 } })
    {
        // The keys of the previous case are cleared first, so the count comes from this text
        // alone.
        keys.forgetAll();
        keys.file().replaceWithText (c.text);
        keys.load();
        EXPECT_EQ (keys.all().size(), c.count);
    }
}
