/*
 * Clicks keys of the drawn keyboard plate in the real project window, chooses from the menus they
 * open, and checks the bindings, labels and commands that result. The rigs build on one another:
 * one catches popup menus instead of showing them, the next adds the standalone editor with faked
 * key reads, and later ones type keys as Linux delivers them and learn keys from other menus.
 * Bindings live in the processor's shortcut table, which the plate, the menus and the learn code
 * share, so a change made through one is read back through another. Tests that press keys on the
 * editor mostly close the project window first, because an open window can take the key itself.
 */
#include "../editor/EditorTestAccess.h"
#include "../editor/MenuText.h"

#include "ui/bar/BarLearnMenu.h"
#include "ui/editor/ControlMenus.h"
#include "ui/project/KeyBindingMenu.h"
#include "ui/project/ShortcutsPage.h"

#include "editing/KeyNames.h"

#include <gtest/gtest.h>

using tarvo::ui::ProjectWindow;
using tarvo::ui::project::Page;
using tarvo::ui::project::ShortcutsPage;
using K = juce::KeyPress;

namespace
{
// What the page would have put on screen: the menu, where it should open, and the callback
// awaiting the answer. A test reads the first two and answers through the third.
struct ShownMenu
{
    juce::PopupMenu menu;
    juce::PopupMenu::Options options;
    // Takes the ID of the chosen item, so calling it stands for the user's click.
    std::function<void (int)> choose;
};

// The editor with the SHORTCUTS page shown and its menus caught.
struct ShortcutsRig : tarvo::test::EditorRig
{
    // Refers into the editor, so it must not be used once a test has destroyed the editor.
    ProjectWindow& window = editor->getProjectWindow();
    // Does not own the page: the window does after installPage, so this pointer dies with the
    // editor.
    ShortcutsPage* page = nullptr;
    std::vector<ShownMenu> menus;

    // The raw pointer is taken before the page is moved into the window, and the menu hook is in
    // place before any click can ask for a menu. The project button's hook opens the window before
    // the page is selected.
    ShortcutsRig()
    {
        auto own = std::make_unique<ShortcutsPage> (window);
        page = own.get();
        window.installPage (Page::shortcuts, std::move (own));
        // Nothing appears on screen and nothing waits for an answer, so a test can go on at once
        // and answer whenever it likes. The lambda holds this rig's address, so the rig must not
        // be copied or moved.
        page->setMenuShow ([this] (juce::PopupMenu m, juce::PopupMenu::Options o, std::function<void (int)> done) {
            menus.push_back ({ std::move (m), o, std::move (done) });
        });
        editor->getTopBar().getHooks().onProject();
        window.showPage (Page::shortcuts);
    }

    // Reached through the processor and not the page, so it still works after the editor is gone.
    tarvo::Shortcuts& keys() { return processor.getMidiLearn().shortcutKeys(); }
    // Clicks at the middle of the key's zone, so the window's own hit testing and page dispatch
    // take part. The key must be on the plate layout now shown.
    void clickKey (int code) { window.clickAt (page->zoneOfKey (code).getCentre()); }
    void clickButton (const juce::String& id) { window.clickAt (window.layout().button (id).getCentre()); }
    // Finds a key by its printed label, which suits modifiers such as SHIFT that the tests do not
    // address by key code. Throwing makes a missing label fail the test at once.
    const tarvo::ui::project::PlateKey& plateKey (const juce::String& label)
    {
        for (const auto& k : page->plate())
            if (k.label == label)
                return k;
        throw std::runtime_error ("no key " + label.toStdString());
    }

    // The menu item whose text is `label`, in any submenu; 0 for none.
    static int itemFor (const juce::PopupMenu& menu, const juce::String& label)
    {
        // The iterator goes into submenus. Entries that open a submenu are passed over, so a group
        // title that equals the label cannot be taken for a command.
        for (juce::PopupMenu::MenuItemIterator it (menu, true); it.next();)
            if (it.getItem().text == label && it.getItem().subMenu == nullptr)
                return it.getItem().itemID;
        return 0;
    }
    // Opens a key's menu and chooses the item with that text.
    void bindByMenu (int code, const juce::String& label)
    {
        clickKey (code);
        // An ASSERT here leaves this helper but not the calling test, which runs on with nothing
        // bound. Callers therefore check the binding or the status line themselves.
        ASSERT_FALSE (menus.empty());
        const int item = itemFor (menus.back().menu, label);
        ASSERT_NE (item, 0) << label;
        menus.back().choose (item);
    }
    // A bound command hides the key's own role, so the role is asked for just when no command is
    // bound. A free key without a role gives an empty string.
    juce::String faceText (int code)
    {
        const auto command = keys().commandOf (code);
        return command.isNotEmpty() ? page->labelOf (command) : page->roleOf (code);
    }
};

// Command items have IDs from kCommandBase up, while the default item lies below it, so one ID in
// that range shows that commands are offered.
bool offersCommands (const juce::PopupMenu& menu)
{
    for (juce::PopupMenu::MenuItemIterator it (menu, true); it.next();)
        if (it.getItem().itemID >= tarvo::ui::project::KeyBindingMenu::kCommandBase)
            return true;
    return false;
}
} // namespace

TEST (ShortcutsPage, TheMenuOfAFreeKeyOffersTheCommandsByGroup)
{
    ShortcutsRig rig;
    rig.clickKey (K::F1Key);
    ASSERT_EQ (rig.menus.size(), 1u);
    const auto& menu = rig.menus[0].menu;
    const auto text = tarvo::test::menuText (menu);
    // In this text form "#" marks a heading, a number is an item's ID, "*" is a tick, "---" a
    // separator and ">" a submenu. A free key has its "Nothing" item ticked.
    EXPECT_TRUE (text.startsWith ("# KEY F1\n1 Nothing (free) *\n---\n> Kit & song\n> Navigation\n> Transport\n> Random\n> Modes")) << text;
    const auto* transport = tarvo::test::subMenu (menu, "Transport");
    ASSERT_NE (transport, nullptr);
    EXPECT_TRUE (tarvo::test::menuText (*transport).contains ("PLAY"));
    EXPECT_TRUE (rig.menus[0].options.getTargetComponent() == &rig.window);
    // The key's zone is in window coordinates and the menu's target area in screen coordinates,
    // hence the conversion.
    EXPECT_EQ (rig.menus[0].options.getTargetScreenArea(), rig.window.localAreaToGlobal (rig.page->zoneOfKey (K::F1Key)));
}

TEST (ShortcutsPage, ThePlateBindsTheInstrumentsOwnKeysToo)
{
    ShortcutsRig rig;
    // Read from the learn settings, so the test follows whatever key the first pad has.
    const int padKey = rig.processor.getMidiLearn().padKey (0);
    for (const int code : { (int) K::spaceKey, (int) K::escapeKey, (int) K::returnKey, (int) K::tabKey,
                            (int) K::backspaceKey, (int) K::leftKey, (int) K::rightKey, (int) K::upKey,
                            (int) K::downKey, padKey })
    {
        // Drops the previous key's menu, so the count of one below concerns this key alone.
        rig.menus.clear();
        rig.clickKey (code);
        ASSERT_EQ (rig.menus.size(), 1u) << code;
        EXPECT_TRUE (offersCommands (rig.menus[0].menu)) << tarvo::test::menuText (rig.menus[0].menu);

        // PLAY passes from key to key through the loop, so keyOf must name the newest key after
        // each pass.
        rig.page->assign (code, "play");
        EXPECT_EQ (rig.window.statusText(), "KEY " + juce::KeyPress (code).getTextDescription().toUpperCase() + " = PLAY");
        EXPECT_EQ (rig.keys().keyOf ("play"), code);
    }
}

namespace
{
// The standalone application's editor, whose Space is the transport, with its key reads faked.
struct StandaloneFirst
{
    // The wrapper type applies to processors constructed after this call, so it has to be set
    // before the rig creates its own.
    StandaloneFirst() { juce::AudioProcessor::setTypeOfNextNewPlugin (juce::AudioProcessor::wrapperType_Standalone); }
};

// Bases are constructed in the order listed. StandaloneFirst must stay in front, or the processor
// would exist before the standalone type is set.
struct PlateKeysRig : StandaloneFirst, ShortcutsRig
{
    // The key codes the faked keyboard reports as down. Tests add a code to press a key and clear
    // the list to release it.
    juce::Array<int> held;

    PlateKeysRig()
    {
        // The processor has been built by now. Putting the type back keeps processors of later
        // tests from becoming standalone too.
        juce::AudioProcessor::setTypeOfNextNewPlugin (juce::AudioProcessor::wrapperType_Undefined);
        tarvo::test::fakeKeys (*editor, held);
    }

    // What the keys' own roles would change: the track selected and sounded, the mutes,
    // the piano's notes and the transport.
    juce::String roles()
    {
        // Packs the state into one string, so a test can compare the moment before a key press
        // with the moment after, and a failure prints which part changed.
        auto& live = processor.getLive();
        juce::String mutes;
        // The mute parameters are read as floats, so above 0.5 counts as on.
        for (int t = 0; t < 16; ++t)
            mutes << (processor.getParameterTree().getRawParameterValue (tarvo::ParamIds::mute (t))->load() > 0.5f ? "M" : "-");
        int notes = 0;
        live.drainKeyboardNotes ([&notes] (int, float) { ++notes; });
        return "track " + juce::String (live.selectedTrack.load()) + ", sounded "
               + juce::String ((int) live.takeTriggers (tarvo::LiveRequests::Source::editor)) + ", mutes " + mutes
               + ", notes " + juce::String (notes) + ", running " + juce::String ((int) processor.getSequencer().runRequest.load());
    }
};
} // namespace

TEST (ShortcutsPage, KeysBoundOnThePlateRunTheirCommandInsteadOfTheirOwnRole)
{
    struct Case
    {
        const char* name;
        int code;
        bool keyMode, muteWindow;
    };
    const Case cases[] = {
        { "Space", K::spaceKey, false, false },
        { "Left", K::leftKey, false, false },
        { "Return", K::returnKey, false, false },
        { "a pad key", 'D', false, false },
        { "the selected track's pad key", 'F', false, false },
        { "a pad key in the mute window", 'D', false, true },
        { "a piano key in key mode", 'Q', true, false },
        { "the octave key in key mode", 'W', true, false },
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.name);
        // A new rig for each case, so no binding, undo step or mode carries over to the next.
        PlateKeysRig rig;
        rig.page->assign (c.code, "bar:undo");
        ASSERT_EQ (rig.keys().commandOf (c.code), "bar:undo");
        // Closed before the press, so the key is handled by the editor and not by the project
        // window.
        rig.window.close();
        rig.processor.getMidiInput().keyMode.store (c.keyMode);
        tarvo::ui::panel::EditorTestAccess::setMuteWindow (*rig.editor, c.muteWindow);
        rig.processor.getLive().selectedTrack.store (3); // F's track
        // Gives undo something visible to do: the tempo goes from 120 to 133 and the snapshot
        // makes that a step, so the bound command must bring 120 back.
        rig.set (tarvo::ParamIds::seqBpm, 133.0f);
        rig.processor.getUndo().captureSnapshot();
        rig.editor->getTopBar().refresh();
        // Taken after the setup, so the track chosen above is part of the starting state and not a
        // change.
        const auto before = rig.roles();

        rig.held.add (c.code);
        // A real press reaches a JUCE component in two ways, as a change of key state and as a key
        // press. Both are sent, since a role could be started from either.
        rig.editor->keyStateChanged (true);
        EXPECT_EQ (rig.editor->messageText(), "") << "no octave or mute message";
        EXPECT_TRUE (rig.editor->keyPressed (juce::KeyPress (c.code)));
        EXPECT_EQ (rig.editor->getTopBar().messageText(), "UNDONE");
        EXPECT_FLOAT_EQ (rig.processor.getParameterTree().getRawParameterValue (tarvo::ParamIds::seqBpm)->load(), 120.0f);
        rig.held.clear();
        // The release is sent before the comparison, so a role that acts on key-up would show as
        // well.
        rig.editor->keyStateChanged (false);
        EXPECT_EQ (rig.roles(), before) << "the key's own role did not run";
    }
}

TEST (ShortcutsPage, BindingMovesAKeyFromAnotherCommand)
{
    ShortcutsRig rig;
    rig.bindByMenu (K::F1Key, "PLAY");
    EXPECT_EQ (rig.keys().keyOf ("play"), K::F1Key);
    EXPECT_EQ (rig.window.statusText(), "KEY F1 = PLAY");
    EXPECT_EQ (rig.faceText (K::F1Key), "PLAY");

    // The command already has a key here. Taking F2 must release F1, because a command has one key
    // at a time.
    rig.bindByMenu (K::F2Key, "PLAY");
    EXPECT_EQ (rig.keys().keyOf ("play"), K::F2Key);
    EXPECT_EQ (rig.faceText (K::F1Key), "") << "F1 shows its default (none) again";

    // The opposite case: the key already has a command. STOP takes F2 and PLAY is left with no
    // key, which keyOf reports as 0.
    rig.bindByMenu (K::F2Key, "STOP");
    EXPECT_EQ (rig.keys().keyOf ("stop"), K::F2Key);
    EXPECT_EQ (rig.keys().keyOf ("play"), 0) << "the key went from PLAY to STOP";

    rig.clickKey (K::F2Key);
    // With a command bound, the tick leaves the first item and marks the command's group and the
    // command inside it, so the binding can be found from the top level.
    const auto text = tarvo::test::menuText (rig.menus.back().menu);
    EXPECT_TRUE (text.contains ("1 Nothing (free)\n")) << "not ticked while a command is bound: " << text;
    EXPECT_TRUE (text.contains ("> Transport *")) << text;
    EXPECT_TRUE (tarvo::test::menuText (*tarvo::test::subMenu (rig.menus.back().menu, "Transport")).contains (" STOP *"));
}

TEST (ShortcutsPage, TheDefaultItemOnEscapeRemovesItsBinding)
{
    ShortcutsRig rig;
    rig.keys().set ("stop", K::escapeKey); // as a stored document may give it
    rig.clickKey (K::escapeKey);
    ASSERT_EQ (rig.menus.size(), 1u);
    const auto text = tarvo::test::menuText (rig.menus[0].menu);
    EXPECT_TRUE (text.startsWith ("# KEY ESC\n1 Default: EXIT\n---\n")) << "unticked while bound, then the commands: " << text;
    rig.menus[0].choose (tarvo::ui::project::KeyBindingMenu::kDefaultItem);
    EXPECT_EQ (rig.window.statusText(), "KEY ESCAPE: DEFAULT");
    EXPECT_EQ (rig.keys().keyOf ("stop"), 0);
    EXPECT_EQ (rig.faceText (K::escapeKey), "EXIT");
}

TEST (ShortcutsPage, TheLineBelowThePlateListsKeysOffThePlate)
{
    ShortcutsRig rig;
    EXPECT_EQ (rig.page->bottomLine(), "LEARNED: bold   BUILT-IN: dim   -- right-click a plate key also offers Key Learn");
    // A key on the plate shows its binding on its face, so the line keeps its general hint.
    rig.keys().bind ("play", K::F1Key);
    EXPECT_TRUE (rig.page->bottomLine().startsWith ("LEARNED: ")) << "F1 is on the plate";
    rig.keys().bind ("stop", K::F13Key);
    rig.keys().bind ("rec", K::F14Key);
    // STOP was bound first and has the lower F-key, yet REC comes first, so neither binding order
    // nor key order decides.
    EXPECT_EQ (rig.page->bottomLine(), "OTHER KEYS  F14=REC  F13=STOP  ") << "in command order";

    // Keys beyond ASCII off the AZERTY plate read as the characters they type.
    rig.keys().forgetAll();
    rig.keys().bind ("stop", 0x439); // Cyrillic short i
    rig.keys().bind ("rec", 0xfc);   // German u umlaut
    // Both codes were bound in lower case and are shown as capitals: 0xfc reads as Ü and 0x439 as
    // Й.
    EXPECT_EQ (rig.page->bottomLine(), juce::String::fromUTF8 ("OTHER KEYS  Ü=REC  Й=STOP  "));
}

TEST (ShortcutsPage, ModifierKeysSayWhatTheyAre)
{
    ShortcutsRig rig;
    struct Case
    {
        const char* label;
        const char* message;
    };
    for (const auto& c : { Case { "SHIFT", "SHIFT = FUNCTION (fixed)" }, Case { "CTRL", "CTRL: a modifier, not a shortcut" },
                           Case { "FN", "FN: a modifier, not a shortcut" } })
    {
        rig.window.clickAt (rig.plateKey (c.label).zone.getCentre());
        EXPECT_EQ (rig.window.statusText(), c.message);
    }
    // Modifier keys answer on the status line alone; a menu would offer a binding they cannot
    // take.
    EXPECT_TRUE (rig.menus.empty());
}

TEST (ShortcutsPage, DefaultsAndTheLayoutButton)
{
    ShortcutsRig rig;
    rig.keys().bind ("play", K::F1Key);
    rig.keys().bind ("stop", K::F13Key);
    rig.clickButton ("defauts");
    // One binding was on the plate and one off it, so an empty table shows that both kinds are
    // cleared.
    EXPECT_TRUE (rig.keys().all().empty());
    EXPECT_EQ (rig.window.statusText(), "SHORTCUTS: DEFAULTS BACK");

    // A sits in different rows on AZERTY and QWERTY, so its zone tells the two layouts apart.
    const auto azertyA = rig.page->zoneOfKey ('A');
    EXPECT_EQ (rig.window.button ("dispo")->label, "AZERTY");
    rig.clickButton ("dispo");
    EXPECT_FALSE (rig.page->isAzerty());
    EXPECT_EQ (rig.window.button ("dispo")->label, "QWERTY");
    EXPECT_NE (rig.page->zoneOfKey ('A'), azertyA) << "the plate was built again";
    EXPECT_EQ (rig.page->zoneOfKey ('A'), keyZone (tarvo::ui::project::buildPlate (rig.page->plateZone(), false), 'A'));
    rig.clickButton ("dispo");
    EXPECT_EQ (rig.page->zoneOfKey ('A'), azertyA);
}

TEST (ShortcutsPage, AMenuAnsweredAfterTheEditorIsGoneDoesNothing)
{
    ShortcutsRig rig;
    rig.clickKey (K::F1Key);
    // The callback is copied out first, because clearing the list destroys the stored one. The
    // page pointer is then nulled, as resetting the editor destroys the window and the page it
    // owns.
    auto choose = rig.menus.back().choose;
    rig.menus.clear();
    rig.page = nullptr;
    rig.editor.reset();
    // The answer arrives with the page already destroyed, so the callback has to notice that
    // before touching it. The processor outlives the editor, which lets the table be checked
    // afterwards.
    choose (tarvo::ui::project::KeyBindingMenu::kCommandBase);
    EXPECT_EQ (rig.keys().keyOf ("familyBtn"), 0);
}

TEST (ShortcutsPage, BoundKeysAreDrawnInInkAndOthersDim)
{
    ShortcutsRig rig;
    rig.keys().bind ("play", 'W');
    // Bound directly in the table without a click, so the snapshot also shows that painting reads
    // the current bindings.
    const auto image = rig.window.createComponentSnapshot (rig.window.getLocalBounds());
    // Samples the middle of the key's top border row. The green channel serves as brightness:
    // bright ink must reach 0xe0 (224), while dim lines stay at or below 0x80 (128).
    const auto topEdge = [&] (int code) {
        const auto z = rig.page->zoneOfKey (code);
        return image.getPixelAt (z.getCentreX(), z.getY()).getGreen();
    };
    EXPECT_GE (topEdge ('W'), 0xe0) << "a learned key: ink, 2-pixel outline";
    EXPECT_LE (topEdge ('X'), 0x80) << "a free key: dim, 1-pixel outline";
    EXPECT_LE (topEdge (juce::KeyPress::spaceKey), 0x80) << "a built-in role: dim";
}

namespace
{
// The standalone editor on the SHORTCUTS page, its keys coming as Linux delivers them.
struct LinuxPlateRig : PlateKeysRig
{
    // Members are initialised after the base class, so the editor and its top bar exist when the
    // keyboard takes them.
    tarvo::test::LinuxKeys keyboard { *editor, editor->getTopBar() };
};
} // namespace

// A key bound on the plate runs its command when pressed as Linux delivers it: a letter
// comes with its lower-case code, whatever case the plate shows, and its own role
// (pad, piano note, octave, transport) stays silent.
TEST (ShortcutsPage, PlateBindingsRunFromKeysAsLinuxDeliversThem)
{
    struct Case
    {
        const char* name;
        bool azerty, keyMode;
        // The plate's code picks the key to click and the other is the one typed. For letters they
        // differ in case, such as 'Q' (0x51) and 'q' (0x71), and the binding has to match both.
        int plateCode, code;
        juce::juce_wchar character;
    };
    const Case cases[] = {
        { "the pad key Q, pressed as q", true, false, 'Q', 'q', 'q' },
        { "the pad key D in key mode", true, true, 'D', 'd', 'd' },
        { "the piano key L in key mode", true, true, 'L', 'l', 'l' },
        { "the octave key W in key mode", true, true, 'W', 'w', 'w' },
        { "the letter B", true, false, 'B', 'b', 'b' },
        { "a Latin-1 letter, pressed in lower case", true, false, 0xc9, 0xe9, 0xe9 },
        { "a digit on the QWERTY plate", false, false, '1', '1', '1' },
        { "an AZERTY digit key", true, false, '&', '&', '&' },
        { "Space", true, false, K::spaceKey, K::spaceKey, ' ' },
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.name);
        LinuxPlateRig rig;
        // The plate starts as AZERTY, so just the QWERTY case switches. The key must be on the
        // plate before bindByMenu can click it: the digit case needs '1', where the AZERTY case
        // uses '&'.
        if (! c.azerty)
            rig.clickButton ("dispo");
        rig.bindByMenu (c.plateCode, "GLOBAL");
        EXPECT_EQ (rig.window.statusText(), "KEY " + tarvo::keyName (c.plateCode) + " = GLOBAL");
        rig.window.close();
        rig.processor.getMidiInput().keyMode.store (c.keyMode);
        rig.processor.getLive().selectedTrack.store (3);
        const auto before = rig.roles();

        EXPECT_TRUE (rig.keyboard.tap (c.code, {}, c.character));
        // A new rig starts outside song mode, so the command must run an odd number of times; a
        // key handled twice would switch the mode back off.
        EXPECT_TRUE (rig.processor.getSong().songMode()) << "GLOBAL toggles song mode";
        EXPECT_EQ (rig.roles(), before) << "the key's own role did not run";
    }
}

// A key learned from a bar button's menu, typed as Linux delivers it, is the plate's key.
TEST (ShortcutsPage, AKeyLearnedFromABarMenuShowsOnThePlate)
{
    LinuxPlateRig rig;
    rig.window.close();
    auto& learn = rig.processor.getMidiLearn();
    // Starts learning for the FX button; the next key typed is taken as its shortcut.
    tarvo::ui::BarLearnMenu::apply (learn, tarvo::ui::BarLearnMenu::kLearnKey, "bar:fx", "FX");
    EXPECT_TRUE (rig.keyboard.tap ('m', {}, 'm'));
    EXPECT_EQ (rig.editor->getTopBar().messageText(), "FX: KEY M");

    // No page is chosen here, so the click further down relies on the window reopening on the page
    // it showed last.
    rig.editor->getTopBar().getHooks().onProject();
    // Learned as 'm' and looked up as 'M': the table treats both cases of a letter as one key.
    EXPECT_EQ (rig.faceText ('M'), "FX");
    EXPECT_TRUE (rig.page->bottomLine().startsWith ("LEARNED: ")) << rig.page->bottomLine();
    rig.clickKey ('M');
    ASSERT_FALSE (rig.menus.empty());
    const auto text = tarvo::test::menuText (rig.menus.back().menu);
    EXPECT_TRUE (text.contains ("> Top bar *")) << text;
    EXPECT_TRUE (tarvo::test::menuText (*tarvo::test::subMenu (rig.menus.back().menu, "Top bar")).contains (" FX *"));
}

namespace
{
// A key learned for ACCENT from its button's menu on the panel, and for FX from the bar's.
struct LearningRig : LinuxPlateRig
{
    tarvo::ui::panel::ControlMenus& controls = editor->parts().inputs().menus().controls();

    // The key typed without Shift, as Linux delivers it.
    void type (const tarvo::test::MapKey& key)
    {
        // Code and character are both the unshifted ones. The release follows, so the same key can
        // be typed again as a fresh press.
        keyboard.pressKey (key, key.plain, {}, (juce::juce_wchar) key.plain);
        keyboard.releaseKey (key);
    }
    void learnForAccent (const tarvo::test::MapKey& key)
    {
        // Looks up the item by its text in a freshly built menu, so the test does not depend on
        // the item's ID.
        controls.applyKeySection (itemFor (controls.buildMidiMenu ("accentBtn"), "Learn key"), "accentBtn");
        type (key);
    }
    void learnForFx (const tarvo::test::MapKey& key)
    {
        tarvo::ui::BarLearnMenu::apply (processor.getMidiLearn(), tarvo::ui::BarLearnMenu::kLearnKey, "bar:fx", "FX");
        type (key);
    }
    // The last item of a learn menu: "Forget key (NAME)".
    static juce::String forgetItem (const juce::PopupMenu& menu)
    {
        // Keeps overwriting until the iterator ends, which leaves the last top-level item. An
        // empty menu gives an empty string.
        juce::String last;
        for (juce::PopupMenu::MenuItemIterator it (menu); it.next();)
            last = it.getItem().text;
        return last;
    }
    // The name the plate, as drawn, gives the key of a command: its key's label on the plate,
    // else its entry in the line below ("NAME=LABEL").
    juce::String plateName (int code, const juce::String& label)
    {
        editor->getTopBar().getHooks().onProject();
        window.createComponentSnapshot (window.getLocalBounds()); // paints: the page reads its command list
        // Modifiers are skipped because they are not shortcuts, and sameKey lets a lower-case code
        // find its capital on the plate. A face with the wrong label returns a bracketed text, so
        // the failed comparison shows what was drawn.
        for (const auto& k : page->plate())
            if (! k.modifier && tarvo::sameKey (k.keyCode, code))
                return faceText (code) == label ? k.label : "(face " + faceText (code) + ")";
        // The two trailing spaces end an entry, so a label cannot match the start of a longer one.
        // For STOP in "OTHER KEYS  F14=REC  F13=STOP  ", cutting at "=STOP  " and then keeping
        // what follows the last double space leaves "F13".
        const auto entry = "=" + label + "  ";
        const auto line = page->bottomLine();
        return line.contains (entry) ? line.upToFirstOccurrenceOf (entry, false, false).fromLastOccurrenceOf ("  ", false, false)
                                     : "(line " + line + ")";
    }
};
} // namespace

// Keys of layouts learned as Linux delivers them (the code the key types without Shift, its
// key listed under X11's symbols): the LCD's message, the learn menus and the plate give each
// key one name, its character where the LCD font draws it, else the code it types.
TEST (ShortcutsPage, ALearnedKeyHasOneNameOnTheLcdInTheMenusAndOnThePlate)
{
    struct Case
    {
        const char* layout;
        tarvo::test::MapKey key;
        const char* name;
    };
    // The first two numbers of a key are its codes without and with Shift; the longer ones are X11
    // symbols, 0x1000000 plus the code point. A drawable letter is named by its capital, so 0x4af
    // gives Ү, while ß stays as it is. Otherwise the name is the typed code in hex: 0x4a1 gives
    // "#4A1", not the capital's 4A0.
    const Case kCases[] = {
        { "Tatar", { 0x497, 0x496, 0x1000497, 0x1000496 } /* җ */, "#497" },
        { "Tatar", { 0x4af, 0x4ae, 0x10004af, 0x10004ae } /* ү */, "\xd2\xae" },
        { "Bashkir", { 0x499, 0x498, 0x1000499, 0x1000498 } /* ҙ */, "#499" },
        { "Bashkir", { 0x4a1, 0x4a0, 0x10004a1, 0x10004a0 } /* ҡ */, "#4A1" },
        { "Bashkir", { 0x493, 0x492, 0x1000493, 0x1000492 } /* ғ */, "\xd2\x92" },
        { "Armenian", { 0x561, 0x531, 0x1000561, 0x1000531 } /* ա */, "#561" },
        { "US", { ';', ':' }, ";" },
        { "US", { 'b', 'B' }, "B" },
        { "French", { 0xe9, '2' } /* é */, "\xc3\x89" },
        { "French", { 0xf9, '%' } /* ù */, "\xc3\x99" },
        { "German", { 0xfc, 0xdc } /* ü */, "\xc3\x9c" },
        { "German", { 0xdf, '?' } /* ß */, "\xc3\x9f" },
    };
    for (const auto& c : kCases)
    {
        SCOPED_TRACE (juce::String (c.layout) + " " + juce::String::toHexString (c.key.plain));
        const auto name = juce::String::fromUTF8 (c.name);
        LearningRig rig;
        rig.window.close();

        rig.learnForAccent (c.key);
        EXPECT_EQ (rig.editor->messageText(), "ACCENT: KEY " + name) << "the LCD";
        EXPECT_EQ (rig.forgetItem (rig.controls.buildMidiMenu ("accentBtn")), "Forget key (" + name + ")");
        EXPECT_EQ (rig.plateName (c.key.plain, "ACCENT"), name);
        // plateName opened the project window, so it is closed again before the next key is
        // learned.
        rig.window.close();

        // The same key, still bound to ACCENT, is now learned for FX, so the name is also checked
        // after a key changes hands.
        rig.learnForFx (c.key);
        EXPECT_EQ (rig.editor->getTopBar().messageText(), "FX: KEY " + name) << "the bar";
        EXPECT_EQ (rig.forgetItem (tarvo::ui::BarLearnMenu::build (rig.processor.getMidiLearn(), "bar:fx")), "Forget key (" + name + ")");
        EXPECT_EQ (rig.plateName (c.key.plain, "FX"), name);
    }
}

// Key mode's piano keys and octave keys have a role of their own: none is free.
TEST (ShortcutsPage, ThePianoKeysOfKeyModeAreNamedOnThePlate)
{
    ShortcutsRig rig;
    struct Case
    {
        int code;
        const char* defaultItem;
    };
    // Q is both a pad key and a piano key, so its default item lists two roles, while B has none.
    // The test never switches key mode on, so the menu must name these roles without that.
    const Case cases[] = { { 'L', "Default: NOTE D" },   { 'M', "Default: NOTE E" },          { 'O', "Default: NOTE C#" },
                           { 'P', "Default: NOTE D#" },  { 'W', "Default: OCTAVE -" },        { 'X', "Default: OCTAVE +" },
                           { 'Q', "Default: PLAY BD, NOTE C" }, { 'B', "Nothing (free)" } };
    for (const auto& c : cases)
    {
        rig.menus.clear();
        rig.clickKey (c.code);
        ASSERT_EQ (rig.menus.size(), 1u) << c.code;
        const auto text = tarvo::test::menuText (rig.menus[0].menu);
        const auto label = juce::String::charToString ((juce::juce_wchar) c.code);
        // The tick after the default item shows that no command is bound to the key.
        EXPECT_TRUE (text.startsWith ("# KEY " + label + "\n1 " + c.defaultItem + " *\n")) << text;
    }
}

// Escape closes the project window even when the plate binds it; with the window
// closed the binding runs.
TEST (ShortcutsPage, EscapeClosesTheProjectWindowEvenWhenBound)
{
    LinuxPlateRig rig;
    rig.page->assign (K::escapeKey, "globalBtn");
    ASSERT_TRUE (rig.window.isVisible());
    // The same key is tapped twice with different results: the open window uses the first tap to
    // close itself, and the second reaches the binding, which turns song mode on.
    EXPECT_TRUE (rig.keyboard.tap (K::escapeKey, {}, 0x1b));
    EXPECT_FALSE (rig.window.isVisible());
    EXPECT_FALSE (rig.processor.getSong().songMode()) << "the window took the key";
    EXPECT_TRUE (rig.keyboard.tap (K::escapeKey, {}, 0x1b));
    EXPECT_TRUE (rig.processor.getSong().songMode());
}

// The learned reload key has a role of its own: the plate names it on its face and in its
// menu's default item, beside a role the key has already.
TEST (ShortcutsPage, ThePlateNamesTheReloadKey)
{
    LinuxPlateRig rig;
    rig.window.close();
    rig.editor->parts().inputs().menus().reload().apply (3);
    // The key typed after the reload menu's choice becomes the reload key.
    EXPECT_TRUE (rig.keyboard.type ('b'));
    EXPECT_EQ (rig.editor->messageText(), "RELOAD = KEY B");
    rig.editor->getTopBar().getHooks().onProject();
    EXPECT_EQ (rig.faceText ('B'), "RELOAD");
    rig.clickKey ('B');
    ASSERT_EQ (rig.menus.size(), 1u);
    const auto text = tarvo::test::menuText (rig.menus[0].menu);
    // Reload is a role and not a bound command, so it appears in the default item, which stays
    // ticked.
    EXPECT_TRUE (text.startsWith ("# KEY B\n1 Default: RELOAD *\n")) << text;

    // There is a single reload key, so giving it to Escape takes it from B. Escape keeps its own
    // role, and the face joins the two with a comma.
    rig.processor.getPresetLoading().setReloadKey (K::escapeKey);
    EXPECT_EQ (rig.faceText (K::escapeKey), "EXIT, RELOAD");
    EXPECT_EQ (rig.faceText ('B'), "") << "B is free again";
}
