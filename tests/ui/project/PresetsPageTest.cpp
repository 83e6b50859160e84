/*
 * Drives the PROJECT page as a user would, with clicks, keys and typed names, and checks the
 * status line, the preset list, the NAME field and the processor's current preset against each
 * other. The rig holds an editor with the page installed, and most cases build a new rig so that
 * they start from empty folders. Presets are written before the window opens, and window.tick()
 * stands in for the timer that makes the page notice changed folders, selections and presets. The
 * later tests change the current preset from outside the page, by undo, the top bar or a host's
 * thread, and check that the page follows.
 */
#include "PresetsPageRig.h"

#include "../bar/PixelChecks.h"
#include "machines/MachineRegistry.h"
#include "machines/ParamIds.h"

#include <gtest/gtest.h>

#include <condition_variable>
#include <mutex>
#include <thread>

using tarvo::PresetPart;
using tarvo::test::PresetsRig;
using tarvo::ui::project::Page;

namespace
{
// Lets a test call the list box model's click handlers directly. Those handlers get the row as an
// argument of their own, so the event's position can stay at the origin.
juce::MouseEvent anyMouseEvent (juce::Component& c)
{
    const auto now = juce::Time::getCurrentTime();
    return { juce::Desktop::getInstance().getMainMouseSource(), {}, {}, 1.0f, 0.0f, 0.0f, 0.0f, 0.0f, &c, &c, now, {}, now, 2, false };
}

// Searches direct children only and returns the first match. Null when there is none, which one
// test uses to show that a removed page took its components along.
juce::Component* childNamed (juce::Component& parent, const juce::String& name)
{
    for (auto* c : parent.getChildren())
        if (c->getName() == name)
            return c;
    return nullptr;
}
} // namespace

TEST (PresetsPage, LoadingTakesTheSelectedPresetOrAsksForOne)
{
    struct Case
    {
        const char* button;
        const char* select; // none when null
        const char* status;
        // makePreset leaves no preset current, so alpha can only be current if the press made it
        // so. Loading everything does; loading a part or failing to read the file does not.
        bool becomesCurrent;
    };
    const Case cases[] = {
        { "loadAll", nullptr, "CHOOSE A PRESET IN THE LIST FIRST", false },
        { "loadKit", nullptr, "CHOOSE A PRESET IN THE LIST FIRST", false },
        { "loadAll", "alpha", "LOADED ALL: alpha", true },
        { "loadKit", "alpha", "LOADED KIT ONLY: alpha  -- THE REST IS UNTOUCHED", false },
        { "loadPat", "alpha", "LOADED PATTERNS ONLY: alpha  -- THE REST IS UNTOUCHED", false },
        { "loadAll", "broken", "UNREADABLE FILE: broken.xml", false },
    };
    for (const auto& c : cases)
    {
        PresetsRig rig;
        const auto alpha = rig.makePreset ("alpha");
        PresetsRig::presetFolder().getChildFile ("broken.xml").replaceWithText ("not a preset");
        rig.window.open();
        // The unreadable file is listed like the other one; it is found to be no preset only when
        // it is loaded.
        ASSERT_EQ (rig.list().files().size(), 2);
        if (c.select != nullptr)
            rig.select (c.select);
        rig.clickButton (c.button);
        EXPECT_EQ (rig.status(), c.status) << c.button << " " << (c.select != nullptr ? c.select : "-");
        EXPECT_EQ (rig.processor.getPresets().currentPreset() == alpha, c.becomesCurrent) << c.status;
    }
}

TEST (PresetsPage, WithNoPresetsTheBrowseLineHasNoPositionsAndLoadingAsksForOne)
{
    PresetsRig rig;
    rig.window.open();
    EXPECT_TRUE (rig.list().files().isEmpty());
    EXPECT_EQ (rig.page->pageTexts().browseLine(), "KIT - / PAT -");
    rig.clickButton ("loadAll");
    EXPECT_EQ (rig.status(), "CHOOSE A PRESET IN THE LIST FIRST");
}

TEST (PresetsPage, TheBrowseLineCountsThePartsPositionsAmongThePresets)
{
    struct Case
    {
        int kit, pattern;
        const char* line;
    };
    // Positions count from zero and are shown from one, held to the list: -1 is shown as 1, and 9
    // among three presets as 3.
    const Case cases[] = {
        { -1, -1, "ARROWS  KIT 1 / PAT 1  OF 3" },
        { 0, 2, "ARROWS  KIT 1 / PAT 3  OF 3" },
        { 1, 9, "ARROWS  KIT 2 / PAT 3  OF 3" },
    };
    PresetsRig rig;
    for (auto* name : { "a", "b", "c" })
        rig.makePreset (name);
    rig.window.open();
    for (const auto& c : cases)
    {
        rig.processor.getPresetLoading().setBrowsePositions (c.kit, c.pattern);
        EXPECT_EQ (rig.page->pageTexts().browseLine(), c.line);
    }
}

TEST (PresetsPage, ADoubleClickOnARowLoadsThatPresetWhole)
{
    PresetsRig rig;
    rig.makePreset ("alpha");
    const auto beta = rig.makePreset ("beta");
    rig.window.open();
    // Nothing is selected beforehand, so the load must take its preset from the row that was
    // double-clicked and not from a selection.
    ASSERT_EQ (rig.list().selectedRow(), -1);
    auto& box = rig.list().box();
    box.getModel()->listBoxItemDoubleClicked (rig.rowOf ("beta"), anyMouseEvent (box));
    EXPECT_EQ (rig.status(), "LOADED ALL: beta");
    EXPECT_EQ (rig.processor.getPresets().currentPreset(), beta);
    EXPECT_EQ (rig.selectedName(), "beta");
}

TEST (PresetsPage, SaveWithoutACurrentPresetWritesANewDatedFile)
{
    PresetsRig rig;
    rig.window.open();
    EXPECT_EQ (rig.page->pageTexts().presetLine(), "PRESET  UNTITLED -- nothing loaded or saved yet");
    // The summary tells in advance what SAVE will write to: a new file while there is no current
    // preset, and that preset's own file once there is one.
    EXPECT_EQ (rig.page->pageTexts().summaryLines()[0], "FILE  NEW DATED FILE");

    rig.clickButton ("save");
    const auto saved = rig.processor.getPresets().currentPreset();
    ASSERT_TRUE (saved.existsAsFile());
    EXPECT_EQ (rig.status(), "SAVED AS NEW FILE: " + saved.getFileNameWithoutExtension());
    EXPECT_TRUE (saved.getFileName().startsWith ("kit_"));
    EXPECT_EQ (rig.list().selectedFile(), saved) << "the new file is listed and selected";
    EXPECT_EQ (rig.page->pageTexts().presetLine(), "PRESET  " + saved.getFileNameWithoutExtension());
    EXPECT_EQ (rig.page->pageTexts().summaryLines()[0], "FILE  " + saved.getFileName());

    // Now a preset is current, so the second press writes over the same file: the status changes
    // from "SAVED AS NEW FILE" to "SAVED" and the list still has one entry.
    rig.clickButton ("save");
    EXPECT_EQ (rig.status(), "SAVED: " + saved.getFileNameWithoutExtension());
    EXPECT_EQ (rig.list().files().size(), 1);
}

TEST (PresetsPage, SaveAsTakesTheTypedNameANewDatedFileOrRefusesATakenName)
{
    struct Case
    {
        const char* typed;
        const char* status; // the status starts with it
        bool saved;
    };
    // A name of blanks counts as no name and gives a dated file. A taken or reserved name writes
    // nothing, so the list stays at two files and beta stays current.
    const Case cases[] = {
        { "   ", "SAVED AS NEW FILE: kit_", true },
        { "gamma", "SAVED AS NEW FILE: gamma", true },
        { "alpha", "NAME ALREADY USED", false },
        { "MidiLearn", "NAME RESERVED FOR THE INSTRUMENT'S OWN FILES -- CHOOSE ANOTHER", false },
    };
    for (const auto& c : cases)
    {
        PresetsRig rig;
        rig.makePreset ("alpha");
        const auto beta = rig.makePreset ("beta");
        // With beta current, a change of the current preset shows whether the save went through,
        // and SAVE AS has a present file that it must not write to.
        rig.processor.getPresets().setCurrentPreset (beta);
        rig.window.open();
        rig.nameField().setText (c.typed, false);
        rig.clickButton ("saveAs");
        EXPECT_TRUE (rig.status().startsWith (c.status)) << c.typed << ": " << rig.status();
        const auto current = rig.processor.getPresets().currentPreset();
        EXPECT_EQ (current != beta, c.saved) << c.typed;
        EXPECT_EQ (rig.list().files().size(), c.saved ? 3 : 2) << c.typed;
        if (c.saved)
        {
            EXPECT_EQ (rig.list().selectedFile(), current) << c.typed;
            EXPECT_EQ (rig.nameField().getText(), current.getFileNameWithoutExtension());
        }
        else
            EXPECT_EQ (rig.nameField().getText(), c.typed) << "a refused name stays for correcting";
    }
}

TEST (PresetsPage, RenameByButtonOrReturnInTheNameField)
{
    struct Case
    {
        const char* select;
        const char* typed;
        const char* status;
        const char* nameAfter;
        const char* listed; // the selected preset's name afterwards
    };
    // Unlike SAVE AS, a refused RENAME puts the selected preset's own name back in the field:
    // typing "beta" for alpha ends with "alpha". With no row selected there is no name to go back
    // to, so the typed "x" stays.
    const Case cases[] = {
        { nullptr, "x", "NO FILE SELECTED", "x", "" },
        { "alpha", "alpha", "NAME UNCHANGED: alpha", "alpha", "alpha" },
        { "alpha", "delta", "RENAMED: alpha -> delta", "delta", "delta" },
        { "alpha", "beta", "NAME ALREADY USED", "alpha", "alpha" },
        { "alpha", "  ", "NAME IS EMPTY", "alpha", "alpha" },
        { "alpha", "MidiLearn", "NAME RESERVED FOR THE INSTRUMENT'S OWN FILES -- CHOOSE ANOTHER", "alpha", "alpha" },
    };
    for (bool byReturn : { false, true })
        for (const auto& c : cases)
        {
            PresetsRig rig;
            rig.makePreset ("alpha");
            rig.makePreset ("beta");
            rig.window.open();
            if (c.select != nullptr)
                rig.select (c.select);
            // The text is typed after the row is selected, since a moved selection puts its own
            // name in the field. RENAME must then use the typed text even though no tick came in
            // between.
            rig.nameField().setText (c.typed, false);
            if (byReturn)
                rig.pressReturnInNameField();
            else
                rig.clickButton ("rename");
            const juce::String what = juce::String (c.typed) + (byReturn ? " (Return)" : " (RENAME)");
            EXPECT_EQ (rig.status(), c.status) << what;
            EXPECT_EQ (rig.nameField().getText(), c.nameAfter) << what;
            EXPECT_EQ (rig.selectedName(), c.listed) << what;
            // Still two files, so a rename moves the file and leaves no copy under the old name.
            EXPECT_EQ (rig.list().files().size(), 2) << what;
            rig.window.tick();
            EXPECT_EQ (rig.nameField().getText(), c.nameAfter) << "the tick leaves the field as the rename left it";
        }
}

TEST (PresetsPage, TheNameFieldFollowsTheSelectionOnlyWhenItMoves)
{
    PresetsRig rig;
    rig.makePreset ("alpha");
    const auto beta = rig.makePreset ("beta");
    // The current preset is set before the window opens, as opening is what turns it into the
    // selected row.
    rig.processor.getPresets().setCurrentPreset (beta);
    rig.window.open();
    EXPECT_EQ (rig.selectedName(), "beta") << "opening selects the current preset";
    EXPECT_EQ (rig.nameField().getText(), "beta");

    rig.nameField().setText ("typed here", false);
    rig.window.tick();
    EXPECT_EQ (rig.nameField().getText(), "typed here") << "typing is not overwritten while the selection stays";

    rig.select ("alpha");
    rig.window.tick();
    EXPECT_EQ (rig.nameField().getText(), "alpha");

    // Losing the selection counts as a move too, so the field is emptied and does not keep the
    // name of a preset that is no longer selected.
    rig.list().box().deselectAllRows();
    rig.window.tick();
    EXPECT_EQ (rig.nameField().getText(), "");
}

TEST (PresetsPage, AFolderIsListedAgainOnlyWhenItMovedOrAfterAWrite)
{
    PresetsRig rig;
    const auto folder = PresetsRig::presetFolder();
    // Folder times in whole seconds, ahead of the files' own.
    const juce::Time settled (((juce::Time::currentTimeMillis() / 1000) + 86400) * 1000);
    const auto alpha = rig.makePreset ("alpha");
    // Adds a file and then sets the folder's time, because the copy itself moves that time.
    // Passing the old time hides the new file from a check that looks only at the folder's time;
    // passing a later one reveals it.
    auto addBehindTheFolderTime = [&] (const juce::String& name, juce::Time folderTime) {
        alpha.copyFileTo (folder.getChildFile (name + ".xml"));
        ASSERT_TRUE (folder.setLastModificationTime (folderTime));
    };
    ASSERT_TRUE (folder.setLastModificationTime (settled));
    // The page's clock is put an hour past the folder's time, so that time counts as settled and
    // the cached list may be used.
    rig.now = settled + juce::RelativeTime::hours (1);
    rig.window.open();
    ASSERT_EQ (rig.list().files().size(), 1);
    rig.select ("alpha");

    addBehindTheFolderTime ("beta", settled);
    rig.window.tick();
    EXPECT_EQ (rig.list().files().size(), 1) << "nothing moved: the cached list stays";

    rig.clickButton ("saveSound"); // SAVE PATCH writes a sound file
    EXPECT_EQ (rig.list().files().size(), 2) << "a write lists again";
    EXPECT_EQ (rig.selectedName(), "alpha") << "the selection follows its file";

    // By name "aaa" comes before "alpha", so a selection kept as a row number could end up on
    // another file. The test expects it to stay with alpha.
    addBehindTheFolderTime ("aaa", settled + juce::RelativeTime::seconds (10));
    rig.window.tick();
    EXPECT_EQ (rig.list().files().size(), 3) << "the folder time moved";
    EXPECT_EQ (rig.selectedName(), "alpha");
    EXPECT_EQ (rig.nameField().getText(), "alpha");

    // With alpha gone, aaa and beta remain. The selection is dropped and the field emptied, so a
    // RENAME that follows has no file to act on by mistake.
    ASSERT_TRUE (alpha.deleteFile());
    ASSERT_TRUE (folder.setLastModificationTime (settled + juce::RelativeTime::seconds (20)));
    rig.window.tick();
    EXPECT_EQ (rig.list().files().size(), 2);
    EXPECT_EQ (rig.list().selectedRow(), -1) << "a selected file that went is not replaced by its neighbour";
    EXPECT_EQ (rig.nameField().getText(), "");
}

TEST (PresetsPage, AFolderTimeTooRecentToTrustIsListedOnEveryTickUntilItSettles)
{
    PresetsRig rig;
    const auto folder = PresetsRig::presetFolder();
    const juce::Time changed (((juce::Time::currentTimeMillis() / 1000) + 86400) * 1000);
    const auto alpha = rig.makePreset ("alpha");
    ASSERT_TRUE (folder.setLastModificationTime (changed));
    // Half a second after the folder's time, a further write could still fall within the same
    // second and leave the time as it is, so the page must not rely on it yet.
    rig.now = changed + juce::RelativeTime::milliseconds (500);
    rig.window.open();
    ASSERT_EQ (rig.list().files().size(), 1);

    // Written in the same second: the folder time does not move.
    alpha.copyFileTo (folder.getChildFile ("beta.xml"));
    // The copy moved the folder's time, so it is set back to the same value. The new file can then
    // only be found by listing the folder again regardless of its time.
    ASSERT_TRUE (folder.setLastModificationTime (changed));
    rig.window.tick();
    EXPECT_EQ (rig.list().files().size(), 2);

    rig.now = changed + juce::RelativeTime::seconds (3);
    // This tick, three seconds after the folder's time, is the one that lets the time be relied
    // on. Without it the list would still date from the unsettled period, and gamma might be
    // picked up below.
    rig.window.tick();
    alpha.copyFileTo (folder.getChildFile ("gamma.xml"));
    ASSERT_TRUE (folder.setLastModificationTime (changed));
    rig.window.tick();
    EXPECT_EQ (rig.list().files().size(), 2) << "a settled time is trusted again";
}

TEST (PresetsPage, PatternCellsCountTheTrigsOfThePlayedSteps)
{
    struct Trig
    {
        int track, step;
    };
    struct Case
    {
        int pattern;
        std::vector<Trig> trigs;
        int length;
        const char* text;
    };
    // Each bank has 16 patterns, so index 17 is 16 + 1 and is shown as B02. The trig at step 20
    // lies outside a length of 16 and is not counted, but is with a length of 32; step 63 is the
    // last one of a 64-step track.
    const Case cases[] = {
        { 0, {}, 16, "A01  --" },
        { 0, { { 0, 0 }, { 0, 4 }, { 3, 15 } }, 16, "A01  3 HITS" },
        { 1, { { 2, 20 } }, 16, "A02  --" },
        { 1, { { 2, 20 } }, 32, "A02  1 HITS" },
        { 17, { { 5, 0 }, { 9, 63 } }, 64, "B02  2 HITS" },
    };
    for (const auto& c : cases)
    {
        PresetsRig rig;
        auto& pattern = rig.processor.getPatterns().pattern (c.pattern);
        // All tracks get the case's length, since a trig is counted only if it lies within the
        // steps its own track plays.
        for (auto& track : pattern.tracks)
            track.length = c.length;
        for (const auto& t : c.trigs)
            pattern.tracks[t.track].steps[t.step].trig = 1;
        EXPECT_EQ (rig.page->pageTexts().patternCellText (c.pattern), c.text);
    }
}

TEST (PresetsPage, ClicksOnCellsSelectThePatternOrTheTrack)
{
    PresetsRig rig;
    rig.window.open();
    const auto& zones = rig.window.layout();
    rig.window.clickAt (zones.patternCells[5].getCentre());
    // The number of the cell is the index of the pattern, with no offset for the page or the bank;
    // the track cells work the same way.
    EXPECT_EQ (rig.processor.getPatterns().currentIndex(), 5);
    rig.window.clickAt (zones.trackCells[9].getCentre());
    EXPECT_EQ (rig.processor.getLive().selectedTrack.load(), 9);
}

TEST (PresetsPage, CurrentAndBlinkingQueuedPatternsAreFilledUsedOnesInkEmptyOnesDim)
{
    struct Case
    {
        const char* what;
        double position; // sets the blink phase
        int pattern;
        bool filled;
        bool dimFrame;
    };
    // Pattern 0 is current, 4 is queued, 2 has one trig and 3 has none. Pattern 4 has no trigs
    // either, so in the dark half of its blink it looks like an empty one, with a dim frame.
    const Case cases[] = {
        { "current", 0.5, 0, true, false },
        { "queued, blink on", 0.5, 4, true, false },
        { "queued, blink off", 1.5, 4, false, true },
        { "used", 1.5, 2, false, false },
        { "empty", 1.5, 3, false, true },
    };
    for (const auto& c : cases)
    {
        PresetsRig rig;
        auto& bank = rig.processor.getPatterns();
        bank.pattern (2).tracks[0].steps[0].trig = 1;
        bank.queuePending (4);
        ASSERT_EQ (bank.pendingIndex(), 4);
        // The blink follows the sequencer's position: 0.5 falls in the lit half and 1.5 in the
        // dark one. It is set before the snapshot so that the phase does not depend on time
        // passing.
        rig.processor.getSequencer().position.store (c.position);
        rig.window.open();
        const auto image = rig.window.createComponentSnapshot (rig.window.getLocalBounds(), true, 1.0f);
        const auto& theme = rig.window.theme();
        const auto cell = rig.window.layout().patternCells[(size_t) c.pattern];
        const int y = cell.getCentreY();
        // Two pixels in from the left edge is inside the cell, past its frame, so this pixel tells
        // a filled cell from an open one. The pixel on the edge itself, checked below, shows the
        // colour of the frame.
        EXPECT_TRUE (tarvo::test::pixelIs (image, cell.getX() + 2, y, c.filled ? theme.ink : theme.background)) << c.what;
        if (! c.filled)
        {
            EXPECT_TRUE (tarvo::test::pixelIs (image, cell.getX(), y, c.dimFrame ? theme.dim : theme.ink)) << c.what;
        }
    }
}

TEST (PresetsPage, TrackCellsShowNameMachineAndTheSampleLabelCut)
{
    PresetsRig rig;
    const auto wav = tarvo::test::writeWav (juce::File::getSpecialLocation (juce::File::tempDirectory)
                                                .getChildFile ("a_very_long_sample_name.wav"));
    ASSERT_TRUE (rig.processor.getSamples().loadSample (3, wav, true));
    // The machine's code is looked up from the track's requested machine, so the test does not
    // depend on which machines the tracks start with.
    const auto code = [&] (int t) { return juce::String (tarvo::MachineRegistry::get (rig.processor.getMachines().requested (t)).code); };
    EXPECT_EQ (rig.page->pageTexts().trackCellText (12), "P1   " + code (12));
    const auto label = rig.processor.getSamples().label (3);
    // Makes sure that the label is long enough to be cut; with 14 characters or fewer the
    // comparison below would hold without any cutting.
    ASSERT_TRUE (label.length() > 14);
    EXPECT_EQ (rig.page->pageTexts().trackCellText (3), "MT   " + code (3) + "  " + label.substring (0, 14));
    // The sample was written to the system's temporary folder, outside the rig's HOME, so the rig
    // does not remove it.
    wav.deleteFile();
}

TEST (PresetsPage, ThePresetLineAndSummaryFollowTheCurrentPreset)
{
    PresetsRig rig;
    rig.makePreset ("alpha");
    auto& bank = rig.processor.getPatterns();
    rig.window.open();
    rig.select ("alpha");
    rig.clickButton ("loadAll");
    EXPECT_EQ (rig.page->pageTexts().presetLine(), "PRESET  alpha");
    // A kit load keeps alpha as the current preset but changes the state it stands for, so the
    // name gets a star.
    rig.clickButton ("loadKit");
    EXPECT_EQ (rig.page->pageTexts().presetLine(), "PRESET  alpha *") << "a part loaded over the state modifies it";
    // One trig is enough for a pattern to count as used, so patterns 0 and 40 give "2 patterns
    // used". The trigs are written straight into the bank, which is why markEdited has to be
    // called by hand.
    bank.pattern (0).tracks[0].steps[0].trig = 1;
    bank.pattern (40).tracks[3].steps[2].trig = 1;
    bank.markEdited (0); // as every edit does
    bank.markEdited (40);
    // Turned off so that the last line shows both forms side by side, "LFO OFF" and "MASTER FX
    // ON".
    rig.processor.getLive().lfoOn.store (false);
    EXPECT_EQ (rig.page->pageTexts().summaryLines(),
               juce::StringArray ("FILE  alpha.xml  * modified", "SAVE WRITES THE WHOLE STATE:",
                                  "kit 16 tracks, 2 patterns used", "MIDI map, LFO OFF, MASTER FX ON"));
}

TEST (PresetsPage, UpAndDownMoveInTheListLastUsed)
{
    PresetsRig rig;
    for (auto* name : { "a", "b", "c" })
        rig.makePreset (name);
    rig.window.open();
    // After opening, the arrow keys belong to the patch list until the preset list is used.
    EXPECT_FALSE (rig.page->presetsActive());
    rig.clickButton ("presDown");
    EXPECT_TRUE (rig.page->presetsActive());
    EXPECT_EQ (rig.list().selectedRow(), 0) << "down with no selection selects the first row";
    // From row 0 these presses ask for rows 1, 2 and 3. There are three presets, so the last press
    // stays on row 2 and does not wrap round to the first.
    rig.clickButton ("presDown");
    rig.clickButton ("presDown");
    rig.clickButton ("presDown");
    EXPECT_EQ (rig.list().selectedRow(), 2) << "clamped to the list";
    EXPECT_TRUE (rig.window.arrowKey (juce::KeyPress (juce::KeyPress::upKey)));
    EXPECT_EQ (rig.list().selectedRow(), 1);

    rig.clickButton ("patchUp"); // the patch list is used
    EXPECT_FALSE (rig.page->presetsActive());
    // The same key moved the preset list a moment ago. Its selection staying on row 1 shows that
    // the patchUp press took the keys away from it.
    rig.window.arrowKey (juce::KeyPress (juce::KeyPress::upKey));
    EXPECT_EQ (rig.list().selectedRow(), 1) << "the keys go to the patch list now";

    rig.list().box().getModel()->listBoxItemClicked (2, anyMouseEvent (rig.list().box()));
    EXPECT_TRUE (rig.page->presetsActive()) << "a click in the preset list makes it the active one";
}

TEST (PresetsPage, ListAndNameFieldShowOnlyOnProjectInTheThemeColours)
{
    PresetsRig rig;
    // Both components are found before the window is opened: they belong to the window from the
    // moment the page is installed and are merely shown later.
    auto* list = dynamic_cast<juce::ListBox*> (childNamed (rig.window, "presets"));
    auto* field = dynamic_cast<juce::TextEditor*> (childNamed (rig.window, "nom"));
    ASSERT_NE (list, nullptr);
    ASSERT_NE (field, nullptr);
    rig.window.open();
    EXPECT_TRUE (list->isVisible() && field->isVisible());
    EXPECT_EQ (list->getBounds(), rig.window.layout().presetList);
    EXPECT_EQ (field->getBounds(), rig.window.layout().nameField);
    EXPECT_EQ (field->getTextToShowWhenEmpty(), "UNTITLED");

    for (bool dark : { true, false })
    {
        // The dark theme comes first; the toggle at the end of the round gives the light one, so
        // the second round shows that components already made are recoloured.
        const auto& theme = rig.window.theme();
        ASSERT_EQ (theme.dark, dark);
        EXPECT_EQ (list->findColour (juce::ListBox::backgroundColourId), theme.background);
        EXPECT_EQ (list->findColour (juce::ListBox::outlineColourId), theme.ink);
        EXPECT_EQ (field->findColour (juce::TextEditor::textColourId), theme.ink);
        EXPECT_EQ (field->findColour (juce::TextEditor::backgroundColourId), theme.background);
        rig.window.toggleTheme();
    }

    rig.window.showPage (Page::song);
    EXPECT_FALSE (list->isVisible() || field->isVisible());
    rig.window.showPage (Page::project);
    EXPECT_TRUE (list->isVisible() && field->isVisible());
}

TEST (PresetsPage, AReplacedPageTakesBackOnlyItsOwnButtonActions)
{
    PresetsRig rig; // its page replaced the window's first one
    // Two pages have set these actions in turn, and the first one is gone by now. The actions
    // still being set shows that its removal did not clear those of its successor.
    for (auto* id : { "loadAll", "save", "export", "presDown" })
        EXPECT_NE (rig.window.button (id)->action, nullptr) << id;
    // Installing nothing removes the page with no successor, so this time its actions must be
    // cleared; a button left with one would call into a page that no longer exists.
    rig.window.installPage (Page::project, nullptr);
    for (auto* id : { "loadAll", "save", "export", "presDown" })
        EXPECT_EQ (rig.window.button (id)->action, nullptr) << id;
    EXPECT_EQ (childNamed (rig.window, "presets"), nullptr);
    EXPECT_EQ (childNamed (rig.window, "nom"), nullptr);
}

// A host's load on its own thread writes the 128 patterns while the page reads its save
// summary; the read made when 8 patterns are written waits for the whole load, and never
// counts half of it.
TEST (PresetsPage, TheSummaryReadDuringAHostLoadCountsTheWholeLoad)
{
    // The state comes from a second processor with one trig in each pattern, and that processor is
    // gone before the rig is made. The rig starts with no pattern used, so a summary taken halfway
    // would show a number other than 128.
    juce::MemoryBlock everyPatternUsed;
    {
        const auto other = std::make_unique<TarvoAudioProcessor>();
        for (int p = 0; p < tarvo::PatternBank::kPatterns; ++p)
            other->getPatterns().pattern (p).tracks[0].steps[0].trig = 1;
        other->getStateInformation (everyPatternUsed);
    }
    PresetsRig rig;
    rig.window.open();
    // The mutex guards both flags and the condition variable serves both directions: midLoad tells
    // the test that the load is halfway, and read tells the host thread that the summary was
    // taken.
    std::mutex m;
    std::condition_variable changed;
    bool midLoad = false, read = false;
    // Runs on the host thread as patterns are put in place. Index 7 is the eighth pattern, so the
    // load is held with 8 of 128 written.
    rig.processor.getState().patternPlaced = [&] (int p) {
        if (p != 7)
            return;
        std::unique_lock<std::mutex> lock (m);
        midLoad = true;
        changed.notify_all();
        // The wait has to end by itself. The page's read waits for the load to finish, so a load
        // that waited for that read without a limit would lock both threads for good; after 500 ms
        // it goes on and the read can complete.
        changed.wait_for (lock, std::chrono::milliseconds (500), [&] { return read; }); // the page's turn to read
    };
    std::thread host ([&] { rig.processor.setStateInformation (everyPatternUsed.getData(), (int) everyPatternUsed.getSize()); });
    {
        std::unique_lock<std::mutex> lock (m);
        // The summary may be asked for only once the load is known to be under way; otherwise it
        // could be read before the first pattern was written. The predicate also covers a load
        // that got there before this wait began.
        changed.wait (lock, [&] { return midLoad; });
    }
    // Called without holding the mutex, since the host thread needs it to come out of its own wait
    // and finish the load.
    const auto lines = rig.page->pageTexts().summaryLines();
    {
        const std::lock_guard<std::mutex> lock (m);
        read = true;
        changed.notify_all();
    }
    // The join comes before the hook is removed and before the checks. The hook uses local
    // variables of this test, and an ASSERT that returned with the thread still joinable would end
    // the whole program.
    host.join();
    rig.processor.getState().patternPlaced = nullptr;
    ASSERT_EQ (lines.size(), 4);
    EXPECT_EQ (lines[2], "kit 16 tracks, 128 patterns used");
}

// "one" and "two" loaded on the page, "one" renamed "one renamed", then the user looks at
// "three" in the list. Each road that changes the current preset (UNDO, REDO, a host's load,
// the bar's PRESET >, the bar's delete of the current preset) selects that preset's row and
// puts its name in the NAME field, as a load does; RENAME then works on it, not on the
// stale text. No preset current: no row and an empty field.
TEST (PresetsPage, TheNameFieldFollowsTheCurrentPresetOnEveryRoad)
{
    struct Case
    {
        const char* road;
        // before prepares the history while the page is in use, and change is the road under test.
        // Between the two the user selects "three", so the page starts on a row that the change
        // must move it away from.
        std::function<void (PresetsRig&, const juce::MemoryBlock& twoState)> before, change;
    };
    const auto undo = [] (PresetsRig& rig, const juce::MemoryBlock&) { rig.editor->getTopBar().undo().undoOrRedo (false); };
    const auto none = [] (PresetsRig&, const juce::MemoryBlock&) {};
    // The REDO case needs an undo first to have something to redo. The host's load needs one too:
    // "two" is already current, so loading its state would otherwise change nothing.
    const Case cases[] {
        { "UNDO", none, undo },
        { "REDO", undo, [] (PresetsRig& rig, const juce::MemoryBlock&) { rig.editor->getTopBar().undo().undoOrRedo (true); } },
        { "a host's load", undo,
          [] (PresetsRig& rig, const juce::MemoryBlock& twoState) {
              rig.processor.setStateInformation (twoState.getData(), (int) twoState.getSize());
          } },
        { "the bar's PRESET > (again when it lands on three)", none,
          [] (PresetsRig& rig, const juce::MemoryBlock&) {
              auto& commands = rig.editor->getTopBar().commands();
              ASSERT_TRUE (commands.pressButton ("presetNext"));
              // "three" is the row the user has selected, so landing there would show nothing
              // about whether the page follows. One more press moves on to another preset.
              if (rig.processor.getPresets().currentPreset().getFileName() == "three.xml")
              {
                  ASSERT_TRUE (commands.pressButton ("presetNext"));
              }
          } },
        { "the bar's delete of the current preset", none,
          [] (PresetsRig& rig, const juce::MemoryBlock&) {
              // The rig's HOME starts with nothing but a Music folder, so the trash folder has to
              // be made before the delete.
              ASSERT_TRUE (rig.home.getChildFile (".local/share/Trash/files").createDirectory());
              ASSERT_TRUE (rig.editor->getTopBar().presetBrowsing().deletePreset (PresetsRig::presetFolder().getChildFile ("two.xml")));
          } },
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.road);
        PresetsRig rig;
        for (auto* name : { "one", "two", "three" })
            rig.makePreset (name);
        rig.window.open();
        for (auto* name : { "one", "two" })
        {
            rig.select (name);
            rig.clickButton ("loadAll");
        }
        juce::MemoryBlock twoState;
        // Taken while "two" is current and before the rename, so it is the state that a host would
        // have saved at that moment.
        rig.processor.getStateInformation (twoState);
        // Selecting a row does not load it: "one" is renamed while "two" stays the current preset.
        rig.select ("one");
        rig.nameField().setText ("one renamed", false);
        rig.clickButton ("rename");
        ASSERT_EQ (rig.status(), "RENAMED: one -> one renamed");
        rig.window.tick();
        c.before (rig, twoState);
        rig.window.tick();
        rig.select ("three");
        rig.window.tick();
        ASSERT_EQ (rig.nameField().getText(), "three");

        c.change (rig, twoState);
        const auto current = rig.processor.getPresets().currentPreset();
        ASSERT_NE (current.getFileName(), "three.xml") << "the road changes the current preset";
        // Read from the processor after the change, so one set of checks serves all the roads.
        // After the delete no preset is current, and the expected name, the field and the
        // selection are all empty.
        const auto expected = current.getFileNameWithoutExtension();
        rig.window.tick();
        EXPECT_EQ (rig.nameField().getText(), expected);
        EXPECT_EQ (rig.selectedName(), expected);
        rig.nameField().setText ("typed here", false);
        rig.window.tick();
        EXPECT_EQ (rig.nameField().getText(), "typed here") << "typing is not overwritten while the current preset stays";
        // Typing the expected name back turns RENAME into a probe: "NAME UNCHANGED" with that name
        // shows which preset it works on, without changing a file. With no preset it must say that
        // no file is selected.
        rig.nameField().setText (expected, false);
        rig.clickButton ("rename");
        EXPECT_EQ (rig.status(), expected.isEmpty() ? juce::String ("NO FILE SELECTED") : "NAME UNCHANGED: " + expected);
        EXPECT_TRUE (PresetsRig::presetFolder().getChildFile ("three.xml").existsAsFile());
    }
}

// The page opened on "chainA" and closed; meanwhile the bar loads "songp" and "theirs", puts
// "songp" in the trash, then UNDO brings back songp's work, which no file holds now (the work
// is untitled), or the bar loads "other". Reopened, the page follows the preset current now,
// as it does while open: its row and its name, or no row and an empty NAME, so RENAME acts
// on no preset the user did not pick.
TEST (PresetsPage, AReopenedPageFollowsThePresetCurrentMeanwhile)
{
    struct Case
    {
        const char* last;
        std::function<void (PresetsRig&)> step;
        const char* current; // empty: untitled
    };
    const Case cases[] {
        { "UNDO", [] (PresetsRig& rig) { rig.editor->getTopBar().undo().undoOrRedo (false); }, "" },
        { "the bar loads other",
          [] (PresetsRig& rig) {
              ASSERT_TRUE (rig.editor->getTopBar().presetBrowsing().loadListedPreset (
                  PresetsRig::presetFolder().getChildFile ("other.xml")));
          },
          "other" },
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.last);
        PresetsRig rig;
        juce::uint32 clock = 1000;
        // The processor's time is taken from a variable, so the quiet time that the history waits
        // for passes at once and does not depend on the speed of the machine.
        rig.processor.getClock().setSource ([&clock] { return clock; });
        // Long enough for the history to take what changed.
        const auto settle = [&] {
            // The loop includes the quiet time itself, so the clock always ends up past it: a
            // quiet time of 100 ms and ticks of 30 ms, for instance, would give four ticks, or 120
            // ms.
            for (juce::uint32 waited = 0; waited <= tarvo::UndoHistory::kQuietMs; waited += TarvoAudioProcessor::kTickMs)
            {
                clock += TarvoAudioProcessor::kTickMs;
                rig.processor.tick();
            }
        };
        float gain = 0.2f;
        for (const auto* name : { "chainA", "songp", "theirs", "other" })
        {
            // Each preset is saved with another master gain, rising from 0.35 to 0.8 in steps of
            // 0.15. Four presets with the same content would give the history no change of state
            // to tell their loads apart.
            rig.processor.getParameterTree().getParameter (tarvo::ParamIds::masterGain)->setValueNotifyingHost (gain += 0.15f);
            rig.makePreset (name);
        }
        auto& browsing = rig.editor->getTopBar().presetBrowsing();
        // Loads through the top bar and then lets the history settle, so that each load becomes a
        // step of its own. A failed ASSERT in here leaves only the lambda, not the test.
        const auto load = [&] (const char* name) {
            ASSERT_TRUE (browsing.loadListedPreset (PresetsRig::presetFolder().getChildFile (juce::String (name) + ".xml")));
            settle();
        };
        load ("chainA");
        rig.window.open();
        rig.window.tick();
        ASSERT_EQ (rig.nameField().getText(), "chainA");
        // From here on the page is closed while the current preset changes, so what it last
        // showed, "chainA", is out of date when it opens again.
        rig.window.close();

        load ("songp");
        load ("theirs");
        ASSERT_TRUE (rig.home.getChildFile (".local/share/Trash/files").createDirectory());
        // "theirs" is current at this point, so the delete takes away the file of an earlier step.
        // An undo then returns to work whose file is gone, which leaves it untitled.
        ASSERT_TRUE (browsing.deletePreset (PresetsRig::presetFolder().getChildFile ("songp.xml")));
        settle();
        c.step (rig);
        settle();
        const juce::String expected (c.current);
        // Confirms that the step led to the intended preset before the page is judged by it.
        ASSERT_EQ (rig.processor.getPresets().currentPreset().getFileNameWithoutExtension(), expected);

        rig.window.open();
        // Checked before any tick, since the page must already be right when it opens; the same
        // checks after a tick make sure that the regular update does not bring the old selection
        // back.
        EXPECT_EQ (rig.list().selectedRow(), expected.isEmpty() ? -1 : rig.rowOf (expected));
        EXPECT_EQ (rig.nameField().getText(), expected);
        rig.window.tick();
        EXPECT_EQ (rig.list().selectedRow(), expected.isEmpty() ? -1 : rig.rowOf (expected)) << "after a tick";
        EXPECT_EQ (rig.nameField().getText(), expected) << "after a tick";
        // RENAME is pressed with nothing typed, as a user might right after reopening. The answer
        // must name the preset current now, or say that none is selected, and never act on chainA.
        rig.clickButton ("rename");
        EXPECT_EQ (rig.status(), expected.isEmpty() ? juce::String ("NO FILE SELECTED") : "NAME UNCHANGED: " + expected);
        EXPECT_TRUE (PresetsRig::presetFolder().getChildFile ("chainA.xml").existsAsFile());
    }
}
