// The editor's popup menus against a real processor, read headless through
// their items: the press menu (paste, duplicate and clear locks by kind), the
// page menu, the track's press menu with its MIDI section, a step item over a
// selection, the knob, reload, machine and key menus, and callbacks that
// outlive the editor.
#include "machines/MachineRegistry.h"
#include "tests/ui/editor/MenuText.h"
#include "ui/bar/MidiMenu.h"
#include "ui/editor/CommandLabels.h"
#include "ui/editor/EditorTestAccess.h"
#include "ui/editor/MachineMenu.h"

#include <gtest/gtest.h>

#include <set>

using namespace tarvo;
using tarvo::test::menuText;
using tarvo::test::subMenu;
using tarvo::ui::panel::EditorTestAccess;
using tarvo::ui::panel::SkinEditor;

namespace
{
// Everything below rig is a reference into it, so rig has to be declared first: members are built
// in declaration order. Once a test resets rig.editor, only p and the caught menus may still be
// used; e, access, panelMenus and press then refer to a destroyed editor.
class EditorMenus : public ::testing::Test
{
protected:
    test::EditorRig rig;
    TarvoAudioProcessor& p = rig.processor;
    SkinEditor& e = *rig.editor;
    EditorTestAccess access { e };
    ui::panel::PanelMenus& panelMenus = e.parts().inputs().menus();
    ui::panel::PressMenu& press = panelMenus.press();
    std::vector<EditorTestAccess::ShownMenu> menus;

    // Menus that the editor would show are appended to the vector instead, each with its target,
    // its items and the callback for a choice. Tests that go through open() read them there; tests
    // that use build() get the menu directly.
    EditorMenus() { access.catchMenus (menus); }

    seq::Track& track (int t) { return p.getPatterns().current().tracks[t]; }
    // The press menu of a target, and a choice of it carried out.
    juce::PopupMenu buildPressMenu (ClipKind kind, int index)
    {
        // The entries are built afresh for each call. They supply the Copy to Clear locks items,
        // and an item's id is its place in that list plus one, so id 2 is entries[1].
        return press.build (kind, index, press.entries (kind, index));
    }
    // The entries are computed again at the moment of the choice, so the choice meets the
    // processor's present state and not the state in which an earlier menu was built.
    void applyMenuChoice (int result, ClipKind kind, int index) { press.apply (result, kind, index, press.entries (kind, index)); }
};

// Every item of a menu and its submenus.
void collectItems (const juce::PopupMenu& menu, std::vector<const juce::PopupMenu::Item*>& items)
{
    // The iterator stays on one level, so submenus are walked by recursion, in menu order. An item
    // that opens a submenu is not collected itself, nor are headings and separators, whose id is
    // 0. The pointers refer into the menu, which must outlive them.
    for (juce::PopupMenu::MenuItemIterator it (menu); it.next();)
    {
        const auto& item = it.getItem();
        if (item.subMenu != nullptr)
            collectItems (*item.subMenu, items);
        else if (item.itemID != 0)
            items.push_back (&item);
    }
}

// Gives the first item with this id in menu order, or null. The pointer is good only while the
// menu lives; a menu built inside the call's argument lasts just to the end of that statement.
const juce::PopupMenu::Item* itemWithId (const juce::PopupMenu& menu, int id)
{
    std::vector<const juce::PopupMenu::Item*> items;
    collectItems (menu, items);
    for (const auto* item : items)
        if (item->itemID == id)
            return item;
    return nullptr;
}

// The entries of the press menu after its scope's own section: from its title on.
juce::String entriesText (const juce::PopupMenu& menu, const juce::String& title)
{
    // The last match is taken because the scope's own section comes before the entries and might
    // hold the same heading. If the title is absent the index is -1, and substring then returns
    // the whole text.
    const auto text = menuText (menu);
    return text.substring (text.lastIndexOf ("# " + title));
}
} // namespace

TEST_F (EditorMenus, PressMenuOffersPasteForTheSameKindAndDuplicateWhereItMeansSomething)
{
    struct Case
    {
        ClipKind kind;
        const char* title;
        bool duplicate;
    };
    p.getPanel().trackPage.store (2);
    // The index passed below is 3 for every kind, and titles count from one: track 3 is TRACK 4
    // and pattern 3 is A04. The flag stands for Duplicate and Clear locks together, since a kind
    // has both or neither.
    const Case kCases[] = { { ClipKind::track, "TRACK 4", true },     { ClipKind::pattern, "PATTERN A04", true },
                            { ClipKind::machine, "MACHINE", false },   { ClipKind::sound, "SOUND", false },
                            { ClipKind::step, "STEP 4", true },        { ClipKind::knobPage, "PAGE FX2", false },
                            { ClipKind::page, "PAGE 4", true } };
    // With a step on the clipboard, Paste must be enabled in the STEP 4 case alone and read "Paste
    // (off)" in the other six.
    p.getClipboardEditing().copy (ClipKind::step, 0);
    ASSERT_EQ (p.getClipboard().content.kind, ClipKind::step);
    for (const auto& c : kCases)
    {
        SCOPED_TRACE (c.title);
        const auto text = entriesText (buildPressMenu (c.kind, 3), c.title);
        const auto entries = press.entries (c.kind, 3);
        // The expected text comes from the entries themselves, which proves that the menu shows
        // them faithfully. For the track it is "# TRACK 4", "2 Copy", "3 Paste (off)", "4
        // Duplicate", "5 Clear", "6 Clear locks".
        juce::StringArray lines { "# " + juce::String (c.title) };
        for (size_t i = 1; i < entries.size(); ++i)
            lines.add (juce::String ((int) i + 1) + " " + entries[i].text + (entries[i].enabled ? "" : " (off)"));
        EXPECT_EQ (text, lines.joinIntoString ("\n"));
        // The verbs are also compared with fixed text, because the comparison above would pass
        // with a wrong list as long as menu and entries agreed.
        const juce::String duplicates = c.duplicate ? "Copy,Paste,Duplicate,Clear,Clear locks" : "Copy,Paste,Clear";
        juce::StringArray verbs;
        for (size_t i = 1; i < entries.size(); ++i)
            verbs.add (entries[i].text);
        EXPECT_EQ (verbs.joinIntoString (","), duplicates);
        EXPECT_EQ (entries[2].enabled, c.kind == ClipKind::step) << "paste only onto the clipboard's kind";
    }

    // The shortcut column labels the verbs.
    const auto menu = buildPressMenu (ClipKind::step, 3);
    // For a step the ids are 2 Copy, 4 Duplicate, 5 Clear and 6 Clear locks. Clear carries the cut
    // shortcut, and Duplicate has none.
    EXPECT_EQ (itemWithId (menu, 2)->shortcutKeyDescription, "Ctrl+C");
    EXPECT_EQ (itemWithId (menu, 5)->shortcutKeyDescription, "Ctrl+X");
    EXPECT_EQ (itemWithId (menu, 6)->shortcutKeyDescription, juce::String (juce::CharPointer_UTF8 ("\xe2\x87\xa7\xe2\x8c\xab")));
    EXPECT_TRUE (itemWithId (menu, 4)->shortcutKeyDescription.isEmpty());

    // Choosing Copy on a track copies it.
    applyMenuChoice (2, ClipKind::track, 3);
    // The clipboard held a step until this choice, so the changed kind shows that id 2 reached
    // Copy with the track as its target.
    EXPECT_EQ (p.getClipboard().content.kind, ClipKind::track);
}

TEST_F (EditorMenus, PageMenuOfA20StepTrack)
{
    // A page is 16 steps and a part page counts as a whole one, so 20 steps make two pages.
    track (0).length = 20;
    const auto menu = buildPressMenu (ClipKind::page, 0);
    const auto* pages = subMenu (menu, "Pages: 2");
    ASSERT_NE (pages, nullptr);
    // Ids 401 to 404 set this track's page count and 411 to 414 that of all tracks. The star marks
    // a ticked item; none is ticked under ALL TRACKS here, as the tracks do not all have two
    // pages.
    EXPECT_EQ (menuText (*pages), "401 1 page (16 steps)\n"
                                  "402 2 pages (32 steps) *\n"
                                  "403 3 pages (48 steps)\n"
                                  "404 4 pages (64 steps)\n"
                                  "---\n"
                                  "# ALL TRACKS\n"
                                  "411 1 page\n"
                                  "412 2 pages\n"
                                  "413 3 pages\n"
                                  "414 4 pages");
    // One Add item is offered for each page still missing up to four, with the page number as the
    // last digit of its id: 423 and 424.
    EXPECT_TRUE (menuText (menu).startsWith ("442 Scale setup...\n"
                                             "> Pages: 2\n"
                                             "423 Add page 3\n"
                                             "424 Add page 4\n"
                                             "430 Remove last page\n"
                                             "---\n"
                                             "# PAGE 1\n"));

    // A 64-step track adds no page; a 16-step one removes none; all tracks alike tick "ALL TRACKS".
    track (0).length = 64;
    auto text = menuText (buildPressMenu (ClipKind::page, 0));
    EXPECT_FALSE (text.contains ("Add page"));
    EXPECT_TRUE (text.contains ("430 Remove last page"));
    for (auto& t : p.getPatterns().current().tracks)
        t.length = 16;
    const auto sixteen = buildPressMenu (ClipKind::page, 0);
    EXPECT_FALSE (menuText (sixteen).contains ("Remove last page"));
    EXPECT_TRUE (itemWithId (sixteen, 411)->isTicked);

    // Choosing "Add page 3" grows the track; stale while the pads pick patterns: ignored.
    applyMenuChoice (423, ClipKind::page, 0);
    // The track had one page of 16 steps, so adding page 3 brings page 2 along: 3 x 16 = 48.
    EXPECT_EQ (track (0).length, 48);
    p.getPatterns().padsPickPattern.store (true);
    const auto picking = buildPressMenu (ClipKind::page, 0);
    for (const int id : { 442, 430 })
        EXPECT_FALSE (itemWithId (picking, id)->isEnabled) << id;
    // The Pages item opens a submenu, so itemWithId cannot find it; it is looked up by its title
    // on the top level.
    for (juce::PopupMenu::MenuItemIterator it (picking); it.next();)
        if (it.getItem().text.startsWith ("Pages: "))
        {
            EXPECT_FALSE (it.getItem().isEnabled);
        }
    // The choice is made although the item is disabled, as happens when the pads change mode while
    // a menu is open. Applying it has to check the mode again, and the length stays at 48.
    applyMenuChoice (430, ClipKind::page, 0);
    EXPECT_EQ (track (0).length, 48);
    // A page item outside a page's menu does nothing.
    p.getPatterns().padsPickPattern.store (false);
    // The pads' flag is off again, so the track kind is the only thing left that can stop this
    // choice.
    applyMenuChoice (430, ClipKind::track, 0);
    EXPECT_EQ (track (0).length, 48);
}

TEST_F (EditorMenus, TrackPressMenuKeepsDirectionAndMidiItemsApart)
{
    auto& learn = p.getMidiLearn();
    learn.armLearning ("slot1", "BD");
    // This stands in for a note arriving at the MIDI input. The event packs the current learnArmed
    // value above the low byte and the note in it: with learnArmed at 1, note 40 gives 256 + 40 =
    // 296. serviceLearned() then links it to the armed control.
    p.getMidiInput().learnedEvent.store (p.getMidiInput().learnArmed.load() * 256 + 40);
    learn.serviceLearned();
    ASSERT_EQ (learn.linkText ("slot1"), "NOTE 40");

    // open() is used rather than build() because the MIDI section and the choice callback belong
    // to the shown menu. The last argument names the control whose binding that section edits.
    press.open (ClipKind::track, 0, {}, "slot1");
    ASSERT_EQ (menus.size(), 1u);
    const auto& shown = menus[0];
    EXPECT_EQ (shown.target.id, "slot1");
    const auto text = menuText (shown.menu);
    EXPECT_TRUE (text.startsWith ("> Machine: "));
    EXPECT_TRUE (text.contains ("\n> Sample\n440 Mute track 1\n450 Learn MIDI note\n> Pattern  ("));
    // Nothing has been copied in this test, so Paste is off.
    EXPECT_TRUE (text.contains ("\n---\n# TRACK 1\n2 Copy\n3 Paste (off)\n4 Duplicate\n5 Clear\n6 Clear locks\n---\n# MIDI\n"));
    EXPECT_FALSE (text.contains ("# KEY")) << "a track cell is no button";

    // No id serves two items (machines and "Load sample..." are listed under Machine and Sample alike).
    std::vector<const juce::PopupMenu::Item*> items;
    collectItems (shown.menu, items);
    std::set<int> ids;
    // insert() reports false for an id already in the set. The check starts at 400 and skips 441,
    // "Load sample...", which is listed in two places on purpose.
    for (const auto* item : items)
        if (item->itemID >= 400 && item->itemID != 441)
        {
            EXPECT_TRUE (ids.insert (item->itemID).second) << "id " << item->itemID << " " << item->text;
        }

    // REV sets the direction and leaves the MIDI binding alone.
    shown.choose (701);
    // The callback carries the menu's own target, so the choice needs no track or kind, and the
    // same caught menu can take a second choice below.
    EXPECT_EQ (p.getPatternEditing().trackDirection (0), 1);
    EXPECT_EQ (learn.linkText ("slot1"), "NOTE 40");
    // "Forget MIDI" forgets it.
    shown.choose (ui::MidiMenu::kForget);
    EXPECT_TRUE (learn.linkText ("slot1").isEmpty());
    EXPECT_EQ (e.messageText(), ui::commandLabel ("slot1") + " MIDI OFF");
}

TEST_F (EditorMenus, TrackItemsMuteAndLearnThePadNote)
{
    applyMenuChoice (ui::panel::PressMenu::kMuteTrackId, ClipKind::track, 2);
    EXPECT_EQ (e.messageText(), "TRK 3 MUTE");
    // The mute item works as a toggle: the tick follows the track's state, and the same id chosen
    // again turns the track back on. Messages count tracks from one, so index 2 is TRK 3.
    EXPECT_TRUE (itemWithId (buildPressMenu (ClipKind::track, 2), ui::panel::PressMenu::kMuteTrackId)->isTicked);
    applyMenuChoice (ui::panel::PressMenu::kMuteTrackId, ClipKind::track, 2);
    EXPECT_EQ (e.messageText(), "TRK 3 ON");

    applyMenuChoice (ui::panel::PressMenu::kLearnPadNoteId, ClipKind::track, 5);
    EXPECT_EQ (e.messageText(), "SLOT 6 : PLAY A NOTE");
    // Learning is armed with the zero-based track, 5 for SLOT 6, and selects that track as well.
    EXPECT_EQ (p.getMidiInput().padNoteLearn.load(), 5);
    EXPECT_EQ (p.getLive().selectedTrack.load(), 5);

    // A track item outside a track's menu does nothing.
    applyMenuChoice (701, ClipKind::step, 2);
    // Track 5 is the selected one since the learn above. Its direction stays 0, where 701 from a
    // track's menu sets 1.
    EXPECT_EQ (p.getPatternEditing().trackDirection (5), 0);
}

TEST_F (EditorMenus, AStepItemOnASelectedPadSetsEverySelectedStep)
{
    constexpr int kRatchetSix = 636;
    access.press().setSelectionActive (true);
    // Bit n stands for step n counted from zero, so the mask holds steps 0, 12, 13 and 15.
    access.press().setSelectedSteps (0b1011'0000'0000'0001); // pads 1, 13, 14, 16
    // Step 12 is in the mask, so the choice spreads to all four selected steps and the message
    // counts them. Step 1 is outside it and keeps its ratchet of 1.
    applyMenuChoice (kRatchetSix, ClipKind::step, 12);
    EXPECT_EQ (e.messageText(), "4 STEPS SET");
    for (const int s : { 0, 12, 13, 15 })
        EXPECT_EQ (track (0).steps[s].ratchet, 6) << s;
    EXPECT_EQ (track (0).steps[1].ratchet, 1);

    // A pad outside the selection sets its own step only.
    applyMenuChoice (kRatchetSix, ClipKind::step, 4);
    // Bit 4 is clear, so the selection, though still active, is left out and the message names the
    // single step.
    EXPECT_EQ (e.messageText(), "STEP 5 RATCHET X6");
    EXPECT_EQ (track (0).steps[4].ratchet, 6);
    EXPECT_EQ (track (0).steps[1].ratchet, 1);
}

TEST_F (EditorMenus, KnobMenu)
{
    p.getPanel().trackPage.store (1);
    const auto label = p.getKnobs().label (4);
    const auto text = menuText (panelMenus.knob().build (4));
    // The ids do not follow the rows: 6, the pattern lock, stands between 3 and 4. Knobs are
    // lettered from A, so index 4 is E.
    EXPECT_EQ (text, "# KNOB E  " + label + "\n"
                     "1 Learn MIDI CC\n"
                     "2 Clear lock on this step (off)\n"
                     "3 Clear locks of this knob (" + label + ", track 1)\n"
                     "6 Clear pattern lock (" + label + ", A01, track 1) (off)\n"
                     "4 Forget MIDI CC (off)\n"
                     "5 MIDI learn mode (map one control after another)");

    // This apply() takes the item id less one: 1 is "Clear lock on this step", id 2, and 5 is the
    // pattern lock, id 6. A choice whose item is disabled is answered with a message.
    EXPECT_EQ (panelMenus.knob().apply (4, 1), "HOLD A STEP FIRST");
    EXPECT_EQ (panelMenus.knob().apply (4, 0), "E : TURN A CC");
    EXPECT_EQ (p.getMidiInput().knobCcLearn.load(), 4);
    // The same choice switches learn mode on and then off.
    EXPECT_EQ (panelMenus.knob().apply (4, 4), "MIDI LEARN");
    EXPECT_EQ (panelMenus.knob().apply (4, 4), "LEARN OFF");
    EXPECT_EQ (panelMenus.knob().apply (4, 5), "NO PATTERN LOCK");

    // With a held step and a controller the items name them.
    EditorTestAccess::holdPad (e, 2);
    // Items 2 and 4 were disabled above. A held pad and a stored controller enable them and put
    // their names in the text; the pad's index 2 reads S3.
    p.getMidiLearn().setKnobCc (4, 21);
    const auto held = menuText (panelMenus.knob().build (4));
    EXPECT_TRUE (held.contains ("\n2 Clear lock on this step (" + label + ", S3)\n"));
    EXPECT_TRUE (held.contains ("\n4 Forget MIDI CC (CC 21)\n"));
    EXPECT_EQ (panelMenus.knob().apply (4, 3), "E MIDI OFF");
    // -1 means that the knob has no controller.
    EXPECT_EQ (p.getMidiInput().knobCc[4].load(), -1);
}

TEST_F (EditorMenus, ReloadMenu)
{
    EXPECT_EQ (menuText (panelMenus.reload().build()), "# RELOAD -- NOT ASSIGNED\n"
                                                    "2 Learn MIDI note...\n"
                                                    "3 Learn key...\n"
                                                    "4 Clear assignment (off)\n"
                                                    "# RELOADS\n"
                                                    "6 Sounds + patterns *\n"
                                                    "7 Kit only\n"
                                                    "8 Patterns only");
    p.getMidiInput().reloadNote.store (60);
    EXPECT_TRUE (menuText (panelMenus.reload().build()).startsWith ("# RELOAD -- NOTE 60\n"));

    // Unlike the knob menu's, this apply() takes the item id as listed: 7 is "Kit only".
    panelMenus.reload().apply (7);
    EXPECT_EQ (e.messageText(), "RELOAD: KIT ONLY");
    EXPECT_TRUE (menuText (panelMenus.reload().build()).contains ("\n7 Kit only *\n"));
    panelMenus.reload().apply (2);
    EXPECT_EQ (p.getMidiInput().learnFlags.load(), 1);
    EXPECT_EQ (e.messageText(), "RELOAD: PLAY A NOTE");
    panelMenus.reload().apply (4);
    // Clearing stores -1, the value for no note; 0 could not serve, being a valid MIDI note.
    EXPECT_EQ (p.getMidiInput().reloadNote.load(), -1);
    EXPECT_EQ (e.messageText(), "RELOAD: ASSIGNMENT CLEARED");
    // An id outside the menu is ignored, so the message of the choice before it is still there.
    panelMenus.reload().apply (9); // beyond the list
    EXPECT_EQ (e.messageText(), "RELOAD: ASSIGNMENT CLEARED");
}

TEST_F (EditorMenus, MachineMenuPutsTheTracksOwnTypeFirst)
{
    const auto menu = ui::MachineMenu::machines (3, p.getMachines().requested (3), &e.menuLook());
    const auto text = menuText (menu);
    const juce::String star (juce::CharPointer_UTF8 ("\xe2\x98\x85 "));
    // The track's own type is fixed by its number, while the ticked item follows the machine
    // requested for it; the two are looked up separately.
    const int own = MachineRegistry::typeOfTrack (3);
    EXPECT_TRUE (text.startsWith ("> By family\n> SAMPLE\n---\n> " + star + MachineRegistry::typeName (own) + "\n")) << text;
    const int current = p.getMachines().requested (3);
    // A machine's item id is kMachineBase plus its index. A machine can be listed in more than one
    // place, and this finds the first listing in menu order.
    const auto* item = itemWithId (menu, ui::MachineMenu::kMachineBase + current);
    ASSERT_NE (item, nullptr);
    EXPECT_TRUE (item->isTicked);
    const auto* sample = subMenu (menu, "SAMPLE");
    ASSERT_NE (sample, nullptr);
    EXPECT_TRUE (menuText (*sample).startsWith ("441 Load sample...\n---\n"));
}

TEST_F (EditorMenus, KeyButtonMidiMenuAndTheKeyList)
{
    // KEY heads two sections: the first opens the choice of the musical tonic, the last binds a
    // learned key to the button.
    EXPECT_EQ (menuText (panelMenus.controls().buildMidiMenu ("keyBtn")), "# KEY\n"
                                                          "797 Key (tonic)...\n"
                                                          "# MIDI\n"
                                                          "800 Learn MIDI\n"
                                                          "801 Forget MIDI (off)\n"
                                                          "802 MIDI learn mode (map one control after another)\n"
                                                          "# KEY\n"
                                                          "795 Learn key\n"
                                                          "796 Forget key (off)");
    EXPECT_FALSE (menuText (panelMenus.controls().buildMidiMenu ("barLed1")).contains ("Learn key")) << "no key for an LED";

    // A track whose machine takes no scale gets a message instead of the list.
    panelMenus.controls().openKeyScaleMenu (true);
    // Whether the list opens depends on the machine on track 0, so the refusal is checked only
    // when that machine takes no scale.
    if (! p.getPitch().playsInScale (0))
    {
        EXPECT_TRUE (menus.empty());
        EXPECT_EQ (e.messageText(), "SCALE: SP TRACKS");
    }
    // Building the list directly passes by that refusal. True lists the keys, with ids from 760,
    // and false the scales, from 740.
    const auto keys = menuText (panelMenus.controls().buildKeyScaleMenu (true, 0));
    EXPECT_TRUE (keys.startsWith ("760 C *\n761 C#"));
    EXPECT_TRUE (menuText (panelMenus.controls().buildKeyScaleMenu (false, 0)).startsWith ("740 Off *\n"));
}

TEST_F (EditorMenus, AChoiceAfterTheEditorIsGoneDoesNothing)
{
    press.open (ClipKind::track, 2, {}, {});
    ASSERT_EQ (menus.size(), 1u);
    // The callback is copied out and called after the editor is destroyed, as a menu still open at
    // closing would do. It must notice that the editor is gone; the processor lives on in the rig,
    // so its clipboard can still be read.
    auto choose = menus[0].choose;
    rig.editor.reset();
    choose (2); // Copy
    // On a live editor choice 2 copies the track, so an empty clipboard shows that nothing was
    // carried out.
    EXPECT_EQ (p.getClipboard().content.kind, ClipKind::none);
}
