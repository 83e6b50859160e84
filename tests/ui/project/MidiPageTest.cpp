/*
 * Works the MIDI page as a user would, with clicks, selected rows, typed names and arrow keys,
 * then reads back the status line, the list and the profile in use. MidiRig installs a page of its
 * own in the project window and keeps a pointer to it, which gives the tests the list and the name
 * field directly. Saving and deleting act on real profile files, so several tests compare the page
 * with the disk. The last test covers the layout of the guide's rows and needs no editor.
 */
#include "../editor/EditorTestAccess.h"

#include "ui/project/MidiGuide.h"
#include "ui/project/MidiPage.h"

#include <gtest/gtest.h>

using tarvo::ui::ProjectWindow;
using tarvo::ui::project::MidiPage;
using tarvo::ui::project::Page;

namespace
{
const juce::String kLpd8 = "LPD8 (knobs CC 1-8)";

// The editor with the MIDI page shown.
struct MidiRig : tarvo::test::EditorRig
{
    // Taken from the base's editor, which exists by then because a base is built before the
    // members.
    ProjectWindow& window = editor->getProjectWindow();
    MidiPage* page = nullptr;

    MidiRig()
    {
        auto own = std::make_unique<MidiPage> (window);
        // The pointer is taken before the move, as the window owns the page from installPage on.
        page = own.get();
        window.installPage (Page::midi, std::move (own));
        editor->getTopBar().getHooks().onProject();
        window.showPage (Page::midi);
    }

    void clickButton (const juce::String& id) { window.clickAt (window.layout().button (id).getCentre()); }
    // The names stand in the order of the list's rows, so an index into them serves as a row
    // number in select(), selected() and the brightness checks.
    juce::StringArray names()
    {
        juce::StringArray n;
        for (const auto& p : page->profiles())
            n.add (p.name);
        return n;
    }
    void select (const juce::String& name) { page->profileList().selectRow (names().indexOf (name)); }
    // Without a selection the row is -1, for which StringArray gives an empty string.
    juce::String selected() { return names()[page->profileList().getSelectedRow()]; }
    void saveAs (const juce::String& name)
    {
        // Typing sends no notification, so the click on the save button is the only thing that can
        // act on the name.
        page->nameField().setText (name, juce::dontSendNotification);
        clickButton ("midiSave");
    }
    juce::String current() { return processor.getMidiLearn().profileName(); }

    // The brightest pixel of a row as the list paints it (dark theme: ink is light, dim is grey).
    juce::uint8 rowBrightness (int row, bool selected)
    {
        juce::Image image (juce::Image::ARGB, 400, 22, true);
        {
            // The Graphics ends with this block, before the pixels are read.
            juce::Graphics g (image);
            g.fillAll (window.theme().background);
            page->profileList().getModel()->paintListBoxItem (row, g, 400, 22, selected);
        }
        juce::uint8 most = 0;
        // Text edges blend into the background, so the maximum is taken: it finds the full colour
        // inside a stroke, where an average would mostly measure background.
        for (int y = 0; y < image.getHeight(); ++y)
            for (int x = 0; x < image.getWidth(); ++x)
                most = std::max (most, image.getPixelAt (x, y).getGreen());
        return most;
    }
};
} // namespace

TEST (MidiPage, TheListAndTheNameFieldAreChildrenShownOnlyOnMidi)
{
    MidiRig rig;
    auto& list = rig.page->profileList();
    auto& field = rig.page->nameField();
    EXPECT_EQ (list.getName(), "profils midi");
    EXPECT_EQ (field.getName(), "profil");
    EXPECT_EQ (list.getParentComponent(), &rig.window);
    EXPECT_EQ (field.getParentComponent(), &rig.window);
    EXPECT_EQ (field.getTextToShowWhenEmpty(), "MY CONTROLLER");
    EXPECT_TRUE (list.isVisible() && field.isVisible());
    EXPECT_EQ (list.getBounds(), rig.window.layout().profileList);
    EXPECT_EQ (field.getBounds(), rig.window.layout().profileName);
    // The list leaves the keyboard alone; arrow keys reach it through the window's arrowKey.
    EXPECT_FALSE (list.getWantsKeyboardFocus());

    EXPECT_EQ (field.findColour (juce::TextEditor::backgroundColourId), rig.window.theme().background);
    rig.window.toggleTheme();
    // The theme is asked for again after the toggle, so the children must have taken on the new
    // colours, not kept those they were built with.
    EXPECT_EQ (list.findColour (juce::ListBox::backgroundColourId), rig.window.theme().background);
    EXPECT_EQ (field.findColour (juce::TextEditor::textColourId), rig.window.theme().ink);

    rig.window.showPage (Page::shortcuts);
    EXPECT_FALSE (list.isVisible() || field.isVisible());
    rig.window.showPage (Page::midi);
    EXPECT_TRUE (list.isVisible() && field.isVisible());
}

TEST (MidiPage, SuppliedProfilesAreDimAndStay)
{
    MidiRig rig;
    ASSERT_EQ (rig.names().size(), 2);
    rig.saveAs ("My Pads");
    ASSERT_EQ (rig.names().size(), 3);
    // Looked up after the save, since a new profile may shift the rows.
    const int builtIn = rig.names().indexOf (kLpd8), own = rig.names().indexOf ("My Pads");
    // The two limits, 112 and 224 out of 255, lie far apart, so small changes to the theme's
    // colours do not upset the test.
    EXPECT_LE (rig.rowBrightness (builtIn, false), 0x70) << "dim";
    EXPECT_GE (rig.rowBrightness (own, false), 0xe0) << "ink";

    rig.select (kLpd8);
    rig.clickButton ("midiDelete");
    EXPECT_EQ (rig.window.statusText(), "SUPPLIED PROFILES CANNOT BE DELETED");
    EXPECT_TRUE (rig.names().contains (kLpd8));

    rig.saveAs (kLpd8);
    EXPECT_EQ (rig.window.statusText(), "SAVE FAILED (NAME OF A SUPPLIED PROFILE?)");
    // The supplied name is recognised despite outer spaces and different case; otherwise a near
    // copy could stand beside the original.
    rig.saveAs ("  lpd8 (KNOBS cc 1-8) ");
    EXPECT_EQ (rig.window.statusText(), "SAVE FAILED (NAME OF A SUPPLIED PROFILE?)");
    // Still the two supplied profiles and My Pads: neither refused save added a row.
    EXPECT_EQ (rig.names().size(), 3);
}

TEST (MidiPage, SaveLoadAndDeleteSayWhatHappened)
{
    MidiRig rig;
    auto& profiles = rig.processor.getMidiProfiles();
    struct Case
    {
        const char* button;
        const char* message;
    };
    // Nothing is selected in a fresh rig, and both buttons must say so.
    for (const auto& c : { Case { "midiLoad", "NO PROFILE SELECTED" }, Case { "midiDelete", "NO PROFILE SELECTED" } })
    {
        rig.clickButton (c.button);
        EXPECT_EQ (rig.window.statusText(), c.message) << c.button;
    }
    rig.saveAs ("   ");
    EXPECT_EQ (rig.window.statusText(), "TYPE A NAME FOR THE PROFILE");

    // The outer spaces are dropped before the name is used, so the message, the file and the
    // selected row all carry "My Pads".
    rig.saveAs (" My Pads ");
    EXPECT_EQ (rig.window.statusText(), "PROFILE SAVED: My Pads");
    EXPECT_TRUE (profiles.fileFor ("My Pads").existsAsFile());
    EXPECT_EQ (rig.selected(), "My Pads") << "the saved profile is selected";
    EXPECT_EQ (rig.page->profileList().getModel()->getNumRows(), 3);

    rig.select (kLpd8);
    rig.clickButton ("midiLoad");
    EXPECT_EQ (rig.window.statusText(), "MIDI PROFILE: " + kLpd8);
    EXPECT_EQ (rig.current(), kLpd8);

    rig.page->loadRow (99); // as a double click on a row below the list
    // Row 99 is clamped to 2, the last of three rows, which is where My Pads stands.
    EXPECT_EQ (rig.selected(), "My Pads") << "a double click below the list loads the last row";
    EXPECT_EQ (rig.current(), "My Pads");

    // The row loaded just before is still selected, so this deletes My Pads.
    rig.clickButton ("midiDelete");
    EXPECT_EQ (rig.window.statusText(), "MOVED TO MidiProfiles/.corbeille/My Pads.xml");
    EXPECT_FALSE (profiles.fileFor ("My Pads").existsAsFile());
    EXPECT_EQ (rig.names(), juce::StringArray (kLpd8, "MPK218 (knobs CC 70-77)"));
}

// A deleted profile goes to the profiles' hidden trash folder, not the desktop's: the
// message names the folder and the file's name there, time-stamped when its own was taken.
TEST (MidiPage, ADeletedProfileSaysWhereItWent)
{
    struct Case
    {
        const char* label;
        bool nameTaken;
    };
    for (const auto& c : { Case { "free name", false }, Case { "name taken in the trash", true } })
    {
        MidiRig rig;
        auto& profiles = rig.processor.getMidiProfiles();
        const auto presets = profiles.folder().getParentDirectory();
        const auto trashed = profiles.trashFolder().getChildFile ("Drums.xml");
        if (c.nameTaken)
        {
            // An empty file of the same name in the trash is enough to take it.
            ASSERT_TRUE (trashed.create().wasOk()) << c.label;
        }
        rig.saveAs ("Drums");
        // Read before the deletion, to recognise the file by its contents wherever it ends up.
        const auto saved = profiles.fileFor ("Drums").loadFileAsString();
        rig.select ("Drums");
        rig.clickButton ("midiDelete");

        const auto message = rig.window.statusText();
        ASSERT_TRUE (message.startsWith ("MOVED TO MidiProfiles/.corbeille/Drums")) << c.label << ": " << message;
        // What follows "MOVED TO " is a path relative to the parent of the profiles' folder, so it
        // can be resolved from there.
        const auto there = presets.getChildFile (message.fromFirstOccurrenceOf ("MOVED TO ", false, false));
        EXPECT_EQ (there.loadFileAsString(), saved) << c.label << ": the message names the moved file";
        EXPECT_EQ (there == trashed, ! c.nameTaken) << c.label;
        if (c.nameTaken)
        {
            EXPECT_TRUE (there.getFileName().matchesWildcard ("Drums - ???????\?-??????.xml", false)) << message;
        }
    }
}

// A profile of the user's that cannot be deleted is not called a supplied one.
TEST (MidiPage, AnOwnProfileThatCannotBeDeletedSaysSo)
{
    MidiRig rig;
    rig.saveAs ("Gone");
    // The file goes behind the page's back: the row is still listed and can be selected, but there
    // is nothing left to delete.
    ASSERT_TRUE (rig.processor.getMidiProfiles().fileFor ("Gone").deleteFile());
    rig.select ("Gone");
    rig.clickButton ("midiDelete");
    EXPECT_EQ (rig.window.statusText(), "PROFILE Gone NOT DELETED");
    EXPECT_FALSE (rig.names().contains ("Gone")) << "the list follows the disk";
}

TEST (MidiPage, TheCurrentProfileIsMarkedAndFillsAnEmptyName)
{
    MidiRig rig;
    rig.saveAs ("Studio");
    // saveAs left its text in the field, so it is cleared first; coming back to the page must fill
    // it again.
    rig.page->nameField().clear();
    rig.window.showPage (Page::shortcuts);
    rig.window.showPage (Page::midi);
    EXPECT_EQ (rig.page->nameField().getText(), "Studio");
    auto* model = dynamic_cast<tarvo::ui::project::ProfileListModel*> (rig.page->profileList().getModel());
    ASSERT_NE (model, nullptr);
    // The mark belongs to the row's text only; the profile's name stays as it was, so names()
    // still finds it.
    EXPECT_EQ (model->rowText (rig.names().indexOf ("Studio")), "Studio   <- current");
    EXPECT_EQ (model->rowText (0), kLpd8);

    rig.select (kLpd8);
    rig.clickButton ("midiLoad");
    rig.page->nameField().clear();
    rig.window.showPage (Page::midi);
    EXPECT_TRUE (rig.page->nameField().isEmpty()) << "a supplied profile's name is not put in the field";
}

TEST (MidiPage, PickupSwitchesWithItsLabel)
{
    MidiRig rig;
    auto& learn = rig.processor.getMidiLearn();
    // The test starts from pickup on. After each click the status line and the button's label must
    // both follow the new state.
    ASSERT_TRUE (learn.pickupEnabled());
    EXPECT_EQ (rig.window.button ("midiPickup")->label, "PICKUP: ON");
    rig.clickButton ("midiPickup");
    EXPECT_FALSE (learn.pickupEnabled());
    EXPECT_EQ (rig.window.statusText(), "PICKUP OFF -- A KNOB JUMPS TO ITS POSITION");
    EXPECT_EQ (rig.window.button ("midiPickup")->label, "PICKUP: OFF");
    rig.clickButton ("midiPickup");
    EXPECT_EQ (rig.window.statusText(), "PICKUP ON -- A KNOB WAITS UNTIL IT REACHES THE VALUE");
    EXPECT_EQ (rig.window.button ("midiPickup")->label, "PICKUP: ON");
}

TEST (MidiPage, UpAndDownMoveInTheProfileList)
{
    MidiRig rig;
    auto& list = rig.page->profileList();
    const auto key = [&] (int code) { return rig.window.arrowKey (juce::KeyPress (code)); };
    EXPECT_TRUE (key (juce::KeyPress::upKey));
    EXPECT_EQ (list.getSelectedRow(), 0) << "up without a selection selects the first row";
    EXPECT_TRUE (key (juce::KeyPress::downKey));
    EXPECT_EQ (list.getSelectedRow(), 1);
    key (juce::KeyPress::downKey);
    EXPECT_EQ (list.getSelectedRow(), 1) << "clamped to the last row";
    key (juce::KeyPress::upKey);
    EXPECT_EQ (list.getSelectedRow(), 0);
}

TEST (MidiPage, TheGuideInAPlugIn)
{
    MidiRig rig;
    const auto lines = rig.page->guideLines();
    // Guards the fixed indexes below; the last line is reached through the size, so help lines may
    // be added in between.
    ASSERT_GE (lines.size(), 4);
    EXPECT_EQ (lines[0], "CURRENT: (your own links)");
    EXPECT_EQ (lines[1], "DEVICES: none seen (Standalone only)");
    EXPECT_EQ (lines[2], "LAST: -");
    EXPECT_EQ (lines[3], "");
    EXPECT_EQ (lines[lines.size() - 1], "reaches the value, then follows.");

    rig.select (kLpd8);
    rig.clickButton ("midiLoad");
    EXPECT_EQ (rig.page->guideLines()[0], "CURRENT: " + kLpd8);
}

TEST (MidiGuide, LinesFitWhileEighteenPixelsAreLeft)
{
    struct Case
    {
        int height, rows, lastHeight;
    };
    // A row is 20 pixels high, and the last may shrink to 18. At 37 the second row would have 17
    // left and is dropped; at 38 it has 18 and stays. A height of 1000 has room for 50 rows and 30
    // lines are asked for, yet 14 come back: the count has a ceiling of its own.
    for (const auto& c : { Case { 0, 0, 0 }, Case { 17, 0, 0 }, Case { 18, 1, 18 }, Case { 20, 1, 20 }, Case { 37, 1, 20 },
                           Case { 38, 2, 18 }, Case { 1000, 14, 20 } })
    {
        const auto rows = tarvo::ui::project::midiGuideRows ({ 10, 100, 300, c.height }, 30);
        ASSERT_EQ ((int) rows.size(), c.rows) << c.height;
        if (! rows.empty())
        {
            EXPECT_EQ (rows.back().getHeight(), c.lastHeight) << c.height;
            EXPECT_EQ (rows.front().getY(), 100);
        }
    }
    // With ample height and fewer lines than the ceiling, there is one row per line.
    EXPECT_EQ (tarvo::ui::project::midiGuideRows ({ 0, 0, 300, 1000 }, 3).size(), 3u);
}
