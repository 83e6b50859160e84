// The patch browser's sources: which one opens, cycling with the arrows and
// the buttons, their messages, the presets sorted by machine, SAVE PATCH,
// LOAD PATCH without an audition, PLAY, and the list's place and colours.
#include "PatchBrowserRig.h"

#include "project/PresetLibrary.h"

#include <gtest/gtest.h>

using tarvo::test::PatchRig;

namespace
{
// The complete status texts of two sources. The third source's text carries counts, so
// presetsMessage builds it from the numbers a test expects.
const juce::String kFactoryMessage = "SOUNDS: FACTORY -- ONE PER MACHINE";
const juce::String kMineMessage = "SOUNDS: MY SOUNDS";

// What the folders hold before the window opens. With the defaults there are user sounds and a
// readable preset, so a Sources made without arguments opens on my sounds with two rows.
struct Files
{
    bool sounds = true, preset = true, broken = false;
};

// Two of the user's sounds, a preset with two tracks in use (an FM kick on BD,
// an analog kick on SD) and an unreadable preset, as asked.
struct Sources : PatchRig
{
    // The files are written first and the window is opened last, because the source it opens on
    // depends on what the folders hold by then.
    explicit Sources (Files files = {})
    {
        if (files.sounds)
        {
            mySound ("Bright", "fm_kick", 0.9f);
            mySound ("Low", "an_snare", 0.35f);
        }
        if (files.preset)
        {
            // saveNamed writes the processor's current state, so the two tracks must carry their
            // sounds before it is called; setting them later would leave the preset without them.
            setSound (0, "fm_kick", 0.3f);
            setSound (1, "an_kick", 0.4f);
            EXPECT_TRUE (juce::File (processor.getPresetSaving().saveNamed ("Kit one")).existsAsFile());
        }
        if (files.broken)
        {
            EXPECT_TRUE (tarvo::PresetLibrary::folder().getChildFile ("Broken.xml").replaceWithText ("<TARVO"));
        }
        // Gives track 0 a sound that neither the preset nor the saved sounds hold, so the live
        // track can be told apart from anything in the lists.
        setSound (0, "an_kick", 0.5f);
        open();
    }

    int presetCount() { return (int) processor.getSoundLists().presetSounds().size(); }
    int factoryCount() { return (int) processor.getSoundLists().factorySounds().size(); }

    // The names of the rows, as their auditions tell them; the track's sound is put back after.
    juce::StringArray rowNames()
    {
        juce::StringArray names;
        // A JUCE list box reports no change when a row that is already selected is selected again,
        // so a row left selected would start no audition and its name would not be said.
        list().deselectAllRows();
        for (int r = 0; r < rows(); ++r)
        {
            list().selectRow (r);
            // Cuts the name out of the audition's message: "LISTEN: Low  --  LOAD PATCH ..." gives
            // "Low". A status without "LISTEN: " gives an empty string, so a row that failed to
            // audition shows up as a missing name.
            names.add (status().upToFirstOccurrenceOf ("  --  LOAD PATCH", false, false).fromFirstOccurrenceOf ("LISTEN: ", false, false));
        }
        browser->closing();
        return names;
    }
};

// For 4 sounds and 1 skipped preset this gives "SOUNDS: PRESETS -- 4 SOUNDS, 1 PRESET(S) SKIPPED".
// With nothing skipped the second part is left out altogether, and the plural stays even for a
// single sound.
juce::String presetsMessage (int sounds, int skipped)
{
    auto text = "SOUNDS: PRESETS -- " + juce::String (sounds) + " SOUNDS";
    if (skipped > 0)
        text << ", " << skipped << " PRESET(S) SKIPPED";
    return text;
}
} // namespace

TEST (PatchSources, OpeningShowsMySoundsElseThePresetsElseTheFactory)
{
    struct Case
    {
        Files files;
        int rows;     // -1 the presets' count, -2 the factory's
        bool presetsSaid;
    };
    // The table walks down the order of choice: two user sounds win over a preset, a preset wins
    // over the factory, and the factory is what remains. The third case adds an unreadable file to
    // a good one, which must cost a skip in the message but not the source.
    const Case cases[] {
        { { true, true, false }, 2, false },
        { { false, true, false }, -1, true },
        { { false, true, true }, -1, true },
        { { false, false, false }, -2, false },
        { { false, false, true }, -2, false }, // an unreadable preset holds no sound
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE (::testing::Message() << "sounds " << c.files.sounds << " preset " << c.files.preset << " broken " << c.files.broken);
        // Removes the presets of the case before, so that the cases without a preset really start
        // with none.
        tarvo::PresetLibrary::folder().deleteRecursively();
        Sources rig (c.files);
        // The counts for presets and factory are asked of the rig's own lists, so the table needs
        // no fixed numbers that would change with the factory's content.
        const int want = c.rows == -1 ? rig.presetCount() : c.rows == -2 ? rig.factoryCount() : c.rows;
        EXPECT_EQ (rig.rows(), want);
        // Opening on the presets says their message, while opening on my sounds or on the factory
        // leaves the status empty.
        EXPECT_EQ (rig.status(), c.presetsSaid ? presetsMessage (rig.presetCount(), c.files.broken ? 1 : 0) : juce::String());
    }
}

TEST (PatchSources, PresetsReadOffTheMessageThreadFillTheListInOnATick)
{
    // A plain PatchRig, because Sources opens the window in its constructor and here the reading
    // rules must be changed before the window opens.
    PatchRig rig;
    rig.setSound (0, "fm_kick", 0.3f);
    for (const auto* name : { "Kit one", "Kit two" })
    {
        const juce::File saved (rig.processor.getPresetSaving().saveNamed (name));
        // Both files get the same date, one day back, before they are first read. Moving "Kit two"
        // to two days back afterwards makes its earlier read out of date, while the read of "Kit
        // one" still holds.
        saved.setLastModificationTime (juce::Time::getCurrentTime() - juce::RelativeTime::days (1));
    }
    const int all = (int) rig.processor.getSoundLists().presetSounds().size();
    ASSERT_GT (all, 0);
    tarvo::PresetLibrary::folder().getChildFile ("Kit two.xml").setLastModificationTime (juce::Time::getCurrentTime()
                                                                                     - juce::RelativeTime::days (2));
    // With no bytes allowed inline, a preset that needs reading is left to the reader's thread, so
    // the window opens with that read still outstanding.
    rig.processor.getSoundLists().setInlineBytes (0);
    rig.open();
    // Both presets were saved from the same state and hold equally many sounds, so one of the two
    // accounts for exactly half of the rows.
    EXPECT_EQ (rig.rows(), all / 2) << "the preset read before is listed at once";
    EXPECT_EQ (rig.status(), presetsMessage (all / 2, 0)) << "the presets stay the source while the rest is read";

    // Waits for the queued reads, which makes the outcome independent of thread timing. The tick
    // that follows is what brings the results into the list.
    rig.processor.getPresets().presetDigests().finishQueued();
    rig.window.tick();
    EXPECT_EQ (rig.rows(), all);
    EXPECT_FALSE (rig.processor.getSoundLists().presetsPending());
}

// Two instances share the reads of the preset folder: the window whose tick takes them
// in first must not keep them from the other one.
TEST (PatchSources, PresetsReadOffTheMessageThreadFillTheListOfEveryInstancesWindow)
{
    // Runs both orders of ticking, since a fault in handing out the shared reads could hit just
    // the window that ticks second.
    for (const int firstToTick : { 0, 1 })
    {
        SCOPED_TRACE (::testing::Message() << "instance " << firstToTick << " ticks first");
        tarvo::PresetLibrary::folder().deleteRecursively();
        PatchRig rigs[2];
        rigs[0].setSound (0, "fm_kick", 0.3f);
        for (const auto* name : { "Kit one", "Kit two", "Kit three" })
            EXPECT_TRUE (juce::File (rigs[0].processor.getPresetSaving().saveNamed (name)).existsAsFile());
        // This first call reads all the presets and gives the full count. It has to come before
        // the dates are changed, as it also leaves behind the reads that the change makes out of
        // date.
        const int all = (int) rigs[0].processor.getSoundLists().presetSounds().size();
        ASSERT_GT (all, 0);
        // Changed since that read: every preset is read again, off the message thread.
        for (const auto& f : tarvo::PresetLibrary::folder().findChildFiles (juce::File::findFiles, false, "*.xml"))
            f.setLastModificationTime (juce::Time::getCurrentTime() - juce::RelativeTime::days (2));
        for (auto& rig : rigs)
        {
            rig.processor.getSoundLists().setInlineBytes (0);
            rig.open();
            rig.press ("srcPres"); // what the reader's thread has read by now is listed
        }

        rigs[0].processor.getPresets().presetDigests().finishQueued();
        rigs[firstToTick].window.tick();
        // 1 - firstToTick is the other instance: 0 gives 1 and 1 gives 0.
        rigs[1 - firstToTick].window.tick();
        for (auto& rig : rigs)
        {
            EXPECT_EQ (rig.rows(), all);
            EXPECT_FALSE (rig.processor.getSoundLists().presetsPending());
        }
    }
}

TEST (PatchSources, TheArrowsCycleTheSourcesOnlyWhileTheWindowShowsTheProjectPage)
{
    Sources rig ({ true, true, true });
    const auto presets = presetsMessage (rig.presetCount(), 1);
    struct Step
    {
        int key;
        juce::String status;
        int rows; // -1 presets, -2 factory
    };
    // Starting from my sounds, three steps right pass through presets and factory and come back to
    // my sounds; three steps left take the same ring the other way. Both ends of the ring are
    // therefore crossed in both directions.
    const Step steps[] {
        { juce::KeyPress::rightKey, presets, -1 },        { juce::KeyPress::rightKey, kFactoryMessage, -2 },
        { juce::KeyPress::rightKey, kMineMessage, 2 },    { juce::KeyPress::leftKey, kFactoryMessage, -2 },
        { juce::KeyPress::leftKey, presets, -1 },         { juce::KeyPress::leftKey, kMineMessage, 2 },
    };
    for (const auto& s : steps)
    {
        EXPECT_TRUE (rig.arrow (s.key));
        EXPECT_EQ (rig.status(), s.status);
        EXPECT_EQ (rig.rows(), s.rows == -1 ? rig.presetCount() : s.rows == -2 ? rig.factoryCount() : s.rows);
        EXPECT_EQ (rig.list().getNumSelectedRows(), 0) << "a new source starts unselected";
    }

    // A marker text: a change of source would say its own message, so "QUIET" still standing later
    // proves that the arrow on the song page did not reach the browser.
    rig.window.say ("QUIET");
    rig.window.showPage (tarvo::ui::project::Page::song);
    rig.arrow (juce::KeyPress::rightKey);
    rig.window.showPage (tarvo::ui::project::Page::project);
    EXPECT_EQ (rig.status(), "QUIET");
    EXPECT_EQ (rig.rows(), 2);
    rig.window.close();
    EXPECT_FALSE (rig.arrow (juce::KeyPress::rightKey));
    // Calls the browser directly, past the window's key handling, to show that the closed window
    // also stops the step itself and not just the key.
    rig.browser->stepSource (1);
    EXPECT_EQ (rig.rows(), 2);
}

TEST (PatchSources, TheSourceButtonsChooseAndTheSourceShownChangesNothing)
{
    Sources rig;
    rig.list().selectRow (1);
    // Selecting the row started an audition, whose message is kept here. Pressing the button of
    // the source already shown must leave both that message and the selection alone.
    const auto listening = rig.status();
    rig.press ("srcMes");
    EXPECT_EQ (rig.status(), listening);
    EXPECT_EQ (rig.list().getSelectedRow(), 1);

    rig.press ("srcUsine");
    EXPECT_EQ (rig.status(), kFactoryMessage);
    EXPECT_EQ (rig.rows(), rig.factoryCount());
    rig.press ("srcPres");
    EXPECT_EQ (rig.status(), presetsMessage (rig.presetCount(), 0));
}

TEST (PatchSources, ByPresetSortsThePresetSoundsByMachineOnlyOnThePresetsSource)
{
    Sources rig;
    rig.window.say ("QUIET");
    rig.press ("srcTri");
    EXPECT_EQ (rig.status(), "QUIET") << "nothing on my sounds";

    // Drawn only on the presets source, labelled with what a press gives.
    auto drawn = [&rig] {
        juce::Image image (juce::Image::ARGB, 120, 30, true);
        juce::Graphics g (image);
        // paintButton answers true whether or not it draws, meaning the button is the browser's to
        // paint. What tells the two apart is the image, which starts fully transparent, so one
        // pixel with some alpha means that something was drawn.
        EXPECT_TRUE (rig.browser->paintButton (g, rig.window.theme(), "srcTri", image.getBounds(), "BY PRESET"));
        for (int x = 0; x < image.getWidth(); ++x)
            for (int y = 0; y < image.getHeight(); ++y)
                if (image.getPixelAt (x, y).getAlpha() > 0)
                    return true;
        return false;
    };
    EXPECT_FALSE (drawn());

    rig.press ("srcPres");
    EXPECT_TRUE (drawn());
    auto byPreset = rig.processor.getSoundLists().presetSounds();
    // A copy to sort, so both orders are at hand for comparison with the rows.
    auto byMachine = byPreset;
    tarvo::SoundLists::sortByMachine (byMachine);
    auto names = [] (const std::vector<tarvo::SoundEntry>& list) {
        juce::StringArray out;
        for (const auto& e : list)
            out.add (e.name);
        return out;
    };
    // If the two orders were equal, the checks below would pass even without sorting, so the test
    // stops here.
    ASSERT_NE (names (byPreset), names (byMachine)) << "the fixture's two orders differ";
    EXPECT_EQ (rig.rowNames(), names (byPreset));

    // The button toggles: the first press sorts by machine and the second goes back to the
    // presets' own order. Its status names the order now in force.
    rig.press ("srcTri");
    EXPECT_EQ (rig.status(), "PRESETS SOUNDS: BY MACHINE");
    EXPECT_EQ (rig.rowNames(), names (byMachine));
    rig.press ("srcTri");
    EXPECT_EQ (rig.status(), "PRESETS SOUNDS: BY PRESET");
    EXPECT_EQ (rig.rowNames(), names (byPreset));
}

TEST (PatchSources, SavePatchAddsAListedPatchToMySoundsOrSavesTheTrack)
{
    Sources rig;
    const int mine = rig.rows();
    rig.press ("srcUsine");
    // The saved file is named after the patch, and a patch name may hold characters that a file
    // name can't, so the expected text goes through the same conversion.
    const auto code = juce::File::createLegalFileName (rig.processor.getSoundLists().factorySounds()[3].name);
    rig.list().selectRow (3);
    // Saving the same patch twice must not overwrite the first file: the second one gets " 2"
    // after its name.
    for (const auto* number : { "", " 2" })
    {
        rig.press ("saveSound");
        EXPECT_EQ (rig.status(), "ADDED TO MY SOUNDS: " + code + number);
        EXPECT_TRUE (rig.soundFolder().getChildFile (code + number + ".tvsound").existsAsFile());
    }

    // On my sounds with nothing selected: the track's sound, selected but not auditioned.
    rig.press ("close");
    rig.setSound (2, "an_snare", 0.6f);
    rig.processor.getLive().selectedTrack = 2;
    rig.open();
    // Two sounds from the fixture and the two just added make four rows, which also shows that the
    // window opened on my sounds again.
    ASSERT_EQ (rig.rows(), mine + 2);
    // Empties the queue of delayed calls, so that anything found in it after the save was put
    // there by the save. Track index 2 is said as "TRACK 3", counted from one.
    rig.delayed.clear();
    rig.press ("saveSound");
    EXPECT_TRUE (rig.status().startsWith ("SAVED PATCH OF TRACK 3: ")) << rig.status();
    EXPECT_EQ (rig.rows(), mine + 3);
    EXPECT_EQ (rig.list().getNumSelectedRows(), 1);
    EXPECT_TRUE (rig.delayed.empty()) << "saving starts no audition";
    EXPECT_TRUE (rig.backups().isEmpty());
}

TEST (PatchSources, SavePatchFailureIsSaid)
{
    Sources rig;
    // The factory's patches do not come from the user's sound folder, so a row can still be
    // selected when that folder is made unusable.
    rig.press ("srcUsine");
    rig.list().selectRow (0);
    rig.browser->closing();
    ASSERT_TRUE (rig.soundFolder().deleteRecursively());
    // A plain file under the folder's name keeps the folder from being created again, so the write
    // must fail. The first press tries it with a listed patch, the second with the track's sound.
    ASSERT_TRUE (rig.soundFolder().replaceWithText ("a file where the folder goes"));
    rig.press ("saveSound");
    EXPECT_EQ (rig.status(), "SAVE PATCH FAILED");
    rig.list().deselectAllRows();
    rig.press ("saveSound");
    EXPECT_EQ (rig.status(), "SAVE PATCH FAILED");
}

TEST (PatchSources, LoadPatchWithoutAnAuditionLoadsTheSelectedPatchOrAsksForOne)
{
    Sources rig;
    rig.press ("loadSound");
    EXPECT_EQ (rig.status(), "CHOOSE A PATCH IN THE LIST FIRST");

    rig.list().selectRow (1);
    rig.press ("loadSound"); // keeps the audition
    rig.press ("loadSound"); // loads the selected patch again
    EXPECT_TRUE (rig.status().contains (" LOADED ON TRACK 1 ")) << rig.status();
    EXPECT_TRUE (rig.backups().isEmpty());

    // A patch whose file went is neither auditioned nor loaded.
    ASSERT_TRUE (rig.soundFolder().getChildFile ("Bright.tvsound").deleteFile());
    // Row 0 is the patch whose file was just deleted. Its audition would replace this marker text,
    // so "QUIET" afterwards shows that none began, and LOAD PATCH then treats the row as no choice
    // at all.
    rig.window.say ("QUIET");
    rig.list().selectRow (0);
    EXPECT_EQ (rig.status(), "QUIET");
    rig.press ("loadSound");
    EXPECT_EQ (rig.status(), "CHOOSE A PATCH IN THE LIST FIRST");
}

TEST (PatchSources, PlayTriggersTheSelectedTrackAtOnce)
{
    Sources rig;
    rig.processor.getLive().selectedTrack = 6;
    rig.press ("playSon");
    // One bit per track: track index 6 alone gives 1 << 6 = 64, so a trigger on another track
    // would also fail the comparison.
    EXPECT_EQ (rig.triggers(), 1u << 6);
    EXPECT_TRUE (rig.delayed.empty());
}

TEST (PatchSources, UpAndDownMoveInThePatchListAndSayTheListWasUsed)
{
    Sources rig;
    int used = 0;
    rig.browser->setListUsed ([&used] { ++used; });
    rig.press ("patchUp");
    EXPECT_EQ (rig.list().getSelectedRow(), 0) << "up with nothing selected selects the first row";
    rig.press ("patchDown");
    rig.press ("patchDown");
    EXPECT_EQ (rig.list().getSelectedRow(), 1) << "held at the last row";
    // Three presses call the callback three times. The first two also move the selection, to row 0
    // and then row 1, and each starts an audition; the third stays on row 1 and starts none, which
    // makes five.
    EXPECT_EQ (used, 3 + 2) << "each press, and each audition it started";
}

TEST (PatchSources, ThePatchListShowsOnlyOnTheProjectPageInTheWindowsTheme)
{
    Sources rig;
    int lists = 0;
    for (auto* c : rig.window.getChildren())
        lists += c->getName() == "sounds" ? 1 : 0;
    EXPECT_EQ (lists, 1) << "a browser that goes takes its list with it";

    auto& list = rig.list();
    EXPECT_TRUE (list.isVisible());
    EXPECT_EQ (list.getBounds(), rig.window.layout().soundList);
    // A JUCE list box that holds the keyboard focus handles the up and down keys itself, so
    // without focus they stay available to the window.
    EXPECT_FALSE (list.getWantsKeyboardFocus());
    EXPECT_EQ (list.getRowHeight(), 22);
    for (const bool dark : { true, false })
    {
        // The window starts dark and the press at the end of the round inverts it, so the second
        // round checks that the list took on the light colours. The second press restores the dark
        // theme.
        const auto theme = rig.window.theme();
        ASSERT_EQ (theme.dark, dark);
        EXPECT_EQ (list.findColour (juce::ListBox::backgroundColourId), theme.background);
        EXPECT_EQ (list.findColour (juce::ListBox::outlineColourId), theme.ink);
        EXPECT_EQ (list.getVerticalScrollBar().findColour (juce::ScrollBar::thumbColourId), theme.ink);
        rig.press ("inverser");
    }

    for (const auto page : { tarvo::ui::project::Page::song, tarvo::ui::project::Page::samples, tarvo::ui::project::Page::shortcuts,
                             tarvo::ui::project::Page::midi })
    {
        rig.window.showPage (page);
        EXPECT_FALSE (list.isVisible());
    }
    rig.window.showPage (tarvo::ui::project::Page::project);
    EXPECT_TRUE (list.isVisible());
}
