// The bar's preset browser: stepping with wrap, the preset menu and its star rows,
// loading, deleting and tidying, import messages, and UNDO / REDO messages.
#include "editing/LetterCase.h"
#include "editing/NameInMessage.h"
#include "editing/XmlNames.h"
#include "project/PackImport.h"
#include "ui/bar/PresetDialogs.h"
#include "ui/bar/PresetImport.h"
#include "ui/bar/TopBar.h"
#include "tests/editing/FileSizeLimit.h"
#include "tests/project/FileFixtures.h"
#include "tests/project/FullDisk.h"
#include "tests/project/TrashRestore.h"
#include "tests/project/UnknownNames.h"
#include "tests/support/EveryLocale.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <optional>
#include <set>
#include <thread>
#include <unistd.h>

using tarvo::ui::PresetMenuEntry;
using tarvo::ui::StarRow;
using tarvo::ui::TopBar;
using tarvo::test::home;
using tarvo::test::writeText;

namespace
{
const juce::ModifierKeys kLeft { juce::ModifierKeys::leftButtonModifier };
const juce::ModifierKeys kRight { juce::ModifierKeys::rightButtonModifier };

// A mouse release at x, with the press at the same place and no drag, so that it counts as a
// click. The height stays at 10, as these tests tell the parts of a row apart by x.
juce::MouseEvent release (juce::Component& c, float x, juce::ModifierKeys mods = kLeft)
{
    const auto now = juce::Time::getCurrentTime();
    const juce::Point<float> pos { x, 10.0f };
    return { juce::Desktop::getInstance().getMainMouseSource(), pos, mods, 1.0f, 0.0f, 0.0f, 0.0f, 0.0f, &c, &c,
             now, pos, now, 1, false };
}

juce::File presetFolder() { return tarvo::PresetLibrary::folder(); }

// A bar over a processor whose preset folder holds only what the test saves.
struct PresetBar
{
    PresetBar()
    {
        // Set before the processor is made, so that no factory presets are listed whenever the
        // variable is read. The tests count list entries and would be off by each preset that came
        // in from elsewhere.
        setenv (tarvo::PresetLibrary::kFactoryFolderVariable,
                home().getChildFile ("no-factory").getFullPathName().toRawUTF8(), 1);
        presetFolder().deleteRecursively(); // what an earlier case of the test left
        owner = std::make_unique<TarvoAudioProcessor>();
        bar = std::make_unique<TopBar> (*owner);
        bar->setBounds (0, 0, 1800, TopBar::kHeight);
    }

    ~PresetBar()
    {
        // The bar refers to the processor, so it goes first, while the processor and the variable
        // are still there.
        bar.reset();
        unsetenv (tarvo::PresetLibrary::kFactoryFolderVariable);
    }

    // Saved presets (names in UTF-8) in list order; none is current.
    juce::Array<juce::File> save (const std::vector<const char*>& names)
    {
        // saveNamed returns the path of the written file. A failed save is reported and the loop
        // goes on, so tests that index the result check its size first where it matters.
        for (const auto* n : names)
            EXPECT_TRUE (juce::File (p().getPresetSaving().saveNamed (juce::CharPointer_UTF8 (n))).existsAsFile()) << n;
        // With no current preset, each test sets its own starting point. The returned list is
        // sorted, so its indices need not follow the order of the names passed in.
        p().getPresets().setCurrentPreset ({});
        return p().getPresets().presetFiles();
    }

    TarvoAudioProcessor& p() { return *owner; }
    const juce::String& said() { return bar->messageText(); }

    // Declared before the bar, so that the processor outlives it if the members are destroyed in
    // turn.
    std::unique_ptr<TarvoAudioProcessor> owner;
    std::unique_ptr<TopBar> bar;
};

// The menu as text: items by their text ("(off)" when disabled), "-" for a separator,
// "*" or "o" and the label for a star row ("!" when current).
std::vector<std::string> shape (const juce::PopupMenu& menu)
{
    // Walks the top level without entering submenus, so a submenu appears as one line with its
    // item's text. Rows are custom components and have to be recognised by their type, because
    // their label and star are not in the item's text.
    std::vector<std::string> out;
    for (juce::PopupMenu::MenuItemIterator it (menu); it.next();)
    {
        const auto& item = it.getItem();
        if (item.isSeparator)
            out.push_back ("-");
        else if (auto* row = dynamic_cast<StarRow*> (item.customComponent.get()))
            out.push_back ((row->favourite() ? "* " : "o ") + row->text().toStdString() + (row->current() ? " !" : ""));
        else
            out.push_back (item.text.toStdString() + (item.isEnabled ? "" : " (off)"));
    }
    return out;
}

// The star row of the menu whose label ends with the name.
StarRow* rowOf (const juce::PopupMenu& menu, const juce::String& name)
{
    // Rows read "02  BETA", so the two spaces in front of the name make the whole name match:
    // "BETA" does not find "03  ALPHABETA". The menu owns the row, and the pointer is good as long
    // as a copy of the menu lives.
    for (juce::PopupMenu::MenuItemIterator it (menu); it.next();)
        if (auto* row = dynamic_cast<StarRow*> (it.getItem().customComponent.get()))
            if (row->text().endsWith ("  " + name))
                return row;
    return nullptr;
}

const std::string kTidyUp = "TIDY UP: NON-FAVOURITES TO THE TRASH...";

// The commands come first, whatever the number of presets, TIDY UP on top; a separator
// before the rows.
std::vector<std::string> menuOf (std::vector<std::string> rows, bool canRename)
{
    // Without rows this gives five entries; with rows a separator and then the rows follow.
    // canRename is true where the test has a current preset, since RENAME... is off without one.
    std::vector<std::string> all = { kTidyUp, "-", "NEW PRESET", canRename ? "RENAME..." : "RENAME... (off)",
                                     "IMPORT PRESETS..." };
    if (! rows.empty())
        all.push_back ("-");
    all.insert (all.end(), rows.begin(), rows.end());
    return all;
}

// For example ("Beta", true) gives "PRESET BETA  (WRAPPED)  -- SOUNDS + PATTERNS, THE WHOLE
// STATE".
juce::String loadedText (const char* name, bool wrapped)
{
    return "PRESET " + juce::String (name).toUpperCase() + (wrapped ? "  (WRAPPED)" : "") + "  -- SOUNDS + PATTERNS, THE WHOLE STATE";
}
} // namespace

TEST (PresetBrowser, AnEmptyFolderHasNoPresetsToStepToAndAShortMenu)
{
    PresetBar b;
    ASSERT_TRUE (b.p().getPresets().presetFiles().isEmpty());
    for (const int direction : { -1, +1 })
    {
        // Cleared before each step, so that the second direction cannot pass on the message left
        // by the first.
        b.bar->say ({});
        b.bar->presetBrowsing().stepPreset (direction);
        EXPECT_EQ (b.said(), "NO PRESETS");
    }
    const auto entries = b.bar->presetBrowsing().presetMenuEntries();
    EXPECT_EQ (shape (b.bar->presetBrowsing().presetMenu (entries)), menuOf ({}, false));
}

TEST (PresetBrowser, StepsWrapAroundTheListAndSaySo)
{
    struct Case
    {
        int presets;
        int current; // -1: none
        int direction;
        int expected;
        bool wrapped;
    };
    // With nothing current, +1 goes to the first preset and -1 to the last, and neither counts as
    // wrapped. From 2 of 3, +1 goes to 0 and wraps. A single preset steps onto itself, which is
    // loaded again without the wrapped note.
    const Case cases[] = {
        { 3, -1, +1, 0, false }, { 3, -1, -1, 2, false }, { 3, 0, +1, 1, false }, { 3, 1, -1, 0, false },
        { 3, 2, +1, 0, true },   { 3, 0, -1, 2, true },   { 1, 0, +1, 0, false }, { 1, 0, -1, 0, false },
    };
    const char* names[] = { "Alpha", "Beta", "Gamma" };
    for (const auto& c : cases)
    {
        PresetBar b;
        // Two pointers into the array select the vector's range constructor, so the first
        // c.presets names are saved: with 1, just "Alpha".
        const auto list = b.save ({ names, names + c.presets });
        ASSERT_EQ (list.size(), c.presets);
        // An empty File stands for no current preset.
        b.p().getPresets().setCurrentPreset (c.current < 0 ? juce::File() : list[c.current]);
        b.bar->presetBrowsing().stepPreset (c.direction);
        const auto label = "from " + std::to_string (c.current) + " by " + std::to_string (c.direction);
        EXPECT_EQ (b.p().getPresets().currentPreset(), list[c.expected]) << label;
        EXPECT_EQ (b.said(), loadedText (names[c.expected], c.wrapped)) << label;
    }
}

TEST (PresetBrowser, StepsGoPastAPresetThatFailsAndSayWhichFileAndWhy)
{
    struct Case
    {
        const char* text; // null: a link to no file
        const char* why;
    };
    // One name more than the limit, built once for the whole test. The case below keeps a pointer
    // into this string, so it has to outlive the table.
    const auto crowd = tarvo::test::crowdedState ((int) tarvo::XmlNames::kMaxNames + 1).toStdString();
    // Four ways for a listed file to fail: text that is not XML, XML with another root, a state
    // with too many different names, and a link whose target does not exist.
    const Case cases[] = { { "Kick and snare, not markup", "NOT XML" },
                           { "<OTHER><mapping favori=\"1\"/></OTHER>", "NOT A PRESET" },
                           { crowd.c_str(), "TOO MANY DIFFERENT NAMES" },
                           { nullptr, "UNREADABLE" } };
    for (const auto& c : cases)
        for (const int direction : { +1, -1 })
        {
            PresetBar b;
            const auto list = b.save ({ "Alpha", "Beta", "Gamma" });
            // Beta, in the middle, is the file that fails. Going up the step starts at Alpha with
            // Gamma beyond; going down it starts at Gamma with Alpha beyond.
            const auto start = list[direction > 0 ? 0 : 2], beyond = list[direction > 0 ? 2 : 0];
            ASSERT_TRUE (list[1].deleteFile());
            if (c.text != nullptr)
                writeText (list[1], c.text);
            else
                ASSERT_TRUE (home().getChildFile ("gone.xml").createSymbolicLink (list[1], true));
            // The broken file must still be listed, links to nothing included, or the step would
            // pass it without trying to load it.
            ASSERT_EQ (b.p().getPresets().presetFiles(), list) << c.why;
            b.p().getPresets().setCurrentPreset (start);

            b.bar->presetBrowsing().stepPreset (direction);
            EXPECT_EQ (b.said(), juce::String ("LOAD FAILED: BETA -- ") + c.why);
            EXPECT_EQ (b.p().getPresets().currentPreset(), start) << c.why;
            // The current preset is still the start, yet this step goes on from the failed file.
            // Stepping from the current preset would meet Beta again and the user could not get
            // past it.
            b.bar->presetBrowsing().stepPreset (direction);
            EXPECT_EQ (b.p().getPresets().currentPreset(), beyond) << c.why << " by " << direction;
            EXPECT_EQ (b.said(), loadedText (direction > 0 ? "Gamma" : "Alpha", false));
        }
}

TEST (PresetBrowser, AStepAfterAFailureStartsFromTheCurrentPresetOnceItChanged)
{
    PresetBar b;
    // Sorted by name this is Alpha, Beta, Delta, Gamma, so list[2] is Delta and list[3] is Gamma.
    const auto list = b.save ({ "Alpha", "Beta", "Gamma", "Delta" });
    // The step from Alpha fails on this file, and the bar then holds Beta as the place to go on
    // from.
    writeText (list[1], "broken");
    b.p().getPresets().setCurrentPreset (list[0]);
    b.bar->presetBrowsing().stepPreset (+1);
    EXPECT_EQ (b.p().getPresets().currentPreset(), list[0]);
    // A change of the current preset drops that remembered place: the next step starts from
    // list[2] and reaches list[3], whereas going on from Beta would have given list[2].
    b.p().getPresets().setCurrentPreset (list[2]);
    b.bar->presetBrowsing().stepPreset (+1);
    EXPECT_EQ (b.p().getPresets().currentPreset(), list[3]) << "a load elsewhere since: from the current preset";
}

TEST (PresetBrowser, OneSeparatorBetweenFavouritesAndOthersOnlyWhenBothExist)
{
    struct Case
    {
        std::vector<int> favourites;
        std::vector<std::string> rows;
    };
    // Favourites move to the top but keep the number of their place in the folder list: with Gamma
    // starred the rows read 03, then 01 and 02. With no favourites, or with nothing else, there is
    // one group and so no separator inside it.
    const Case cases[] = {
        { {}, { "o 01  ALPHA", "o 02  BETA !", "o 03  GAMMA" } },
        { { 0, 1, 2 }, { "* 01  ALPHA", "* 02  BETA !", "* 03  GAMMA" } },
        { { 2 }, { "* 03  GAMMA", "-", "o 01  ALPHA", "o 02  BETA !" } },
        { { 0, 2 }, { "* 01  ALPHA", "* 03  GAMMA", "-", "o 02  BETA !" } },
    };
    for (const auto& c : cases)
    {
        PresetBar b;
        const auto list = b.save ({ "Alpha", "Beta", "Gamma" });
        for (const int f : c.favourites)
            b.p().getPresetSaving().toggleFavourite (list[f]);
        // Beta is made current to show that the mark follows the preset into whichever group it
        // lands.
        b.p().getPresets().setCurrentPreset (list[1]);
        const auto entries = b.bar->presetBrowsing().presetMenuEntries();
        EXPECT_EQ (shape (b.bar->presetBrowsing().presetMenu (entries)), menuOf (c.rows, true));
        // An entry's index is its place in the folder list, not its place in the menu, which
        // differs once favourites are moved up.
        for (const auto& e : entries)
        {
            if (e.kind == PresetMenuEntry::preset)
            {
                EXPECT_EQ (list[e.index], e.file);
            }
        }
    }
}

TEST (PresetBrowser, TheStarTogglesTheFavouriteAndTheTextLoadsThePreset)
{
    PresetBar b;
    const auto list = b.save ({ "Alpha", "Beta" });
    const auto entries = b.bar->presetBrowsing().presetMenuEntries();
    const auto menu = b.bar->presetBrowsing().presetMenu (entries);
    auto* beta = rowOf (menu, "BETA");
    ASSERT_NE (beta, nullptr);

    // x = 12 is on the star. The tests below find the border: 25 still toggles the star, 26
    // belongs to the text and chooses the row.
    beta->mouseUp (release (*beta, 12.0f));
    EXPECT_TRUE (beta->favourite()) << "the row shows its new star at once";
    EXPECT_TRUE (tarvo::PresetSaving::isFavourite (list[1]));
    EXPECT_EQ (b.said(), "FAVOURITE: BETA");
    beta->mouseUp (release (*beta, 25.0f));
    EXPECT_FALSE (tarvo::PresetSaving::isFavourite (list[1]));
    EXPECT_EQ (b.said(), "NOT A FAVOURITE ANY MORE: BETA");

    // Emptied so that the next check shows that a click on the text says nothing about favourites.
    b.bar->say ({});
    beta->mouseUp (release (*beta, 26.0f)); // chooses the row: the menu closes with its id
    EXPECT_FALSE (beta->favourite());
    EXPECT_EQ (b.said(), "");

    // The menu's result for that row loads it whole.
    int id = 0;
    // Menu ids are the entry's index plus one, because JUCE keeps 0 for a menu closed without a
    // choice.
    for (size_t i = 0; i < entries.size(); ++i)
        if (entries[i].file == list[1])
            id = (int) i + 1;
    b.bar->presetBrowsing().applyPresetMenuResult (entries, id);
    EXPECT_EQ (b.p().getPresets().currentPreset(), list[1]);
    EXPECT_EQ (b.said(), loadedText ("Beta", false));
    // 0 is a dismissed menu, -1 and one past the last id belong to no entry; none of them may load
    // or say anything.
    for (const int outside : { 0, -1, (int) entries.size() + 1 })
    {
        b.bar->say ({});
        b.bar->presetBrowsing().applyPresetMenuResult (entries, outside);
        EXPECT_EQ (b.said(), "");
    }
}

TEST (PresetBrowser, ARightClickOnARowAsksToDeleteThatRowsFile)
{
    PresetBar b;
    const auto list = b.save ({ "Alpha", "Beta" });
    juce::Array<juce::File> asked;
    tarvo::ui::PresetRowActions actions;
    // The menu is built here with an action of the test's own, so the request is recorded and no
    // question is opened. The other actions stay unset.
    actions.onDelete = [&asked] (const juce::File& f) { asked.add (f); };
    const auto menu = tarvo::ui::buildPresetMenu (b.bar->presetBrowsing().presetMenuEntries(), {}, false, actions);
    auto* beta = rowOf (menu, "BETA");
    ASSERT_NE (beta, nullptr);
    // The right button asks for deletion with the file of that row, and leaves the star as it was.
    beta->mouseUp (release (*beta, 60.0f, kRight));
    EXPECT_EQ (asked, juce::Array<juce::File> { list[1] });
    EXPECT_FALSE (beta->favourite());
}

// The question names a file; the folder changes before the answer. Looking the preset up
// again by its place would trash the preset that moved into it.
TEST (PresetBrowser, DeletingWhilePresetsAreAddedTrashesThePresetNamedInTheQuestion)
{
    PresetBar b;
    const auto list = b.save ({ "Beta", "Gamma" });
    const auto entries = b.bar->presetBrowsing().presetMenuEntries();
    // Looked up by the place in the folder list: Beta is 0, Gamma 1.
    const auto& gamma = *std::find_if (entries.begin(), entries.end(), [] (const auto& e) { return e.index == 1; });
    ASSERT_EQ (gamma.kind, PresetMenuEntry::preset);
    EXPECT_EQ (tarvo::ui::deleteQuestion (gamma.file).message, "Delete \"Gamma\" ?\n(moved to the Trash)");

    // Alpha sorts in front of both, so Beta moves from place 0 to place 1, which Gamma held when
    // the entries were built.
    const juce::File alpha (b.p().getPresetSaving().saveNamed ("Alpha"));
    ASSERT_EQ (b.p().getPresets().presetFiles()[1], list[0]) << "Beta now holds Gamma's old place";

    // The file itself is passed, not its place, so Gamma goes and Beta, now at place 1, stays.
    EXPECT_TRUE (b.bar->presetBrowsing().deletePreset (gamma.file));
    EXPECT_EQ (b.said(), "MOVED TO THE TRASH: GAMMA");
    EXPECT_FALSE (list[1].exists());
    EXPECT_TRUE (list[0].existsAsFile());
    EXPECT_TRUE (alpha.existsAsFile());
    const auto trash = home().getChildFile (".local/share/Trash");
    // A trashed file is a pair: the file in "files" and an entry of the same name plus
    // ".trashinfo" in "info". The entry holds the old path, with spaces written as %20, which a
    // file manager needs to put the file back.
    EXPECT_TRUE (trash.getChildFile ("files/Gamma.xml").existsAsFile());
    EXPECT_TRUE (trash.getChildFile ("info/Gamma.xml.trashinfo").loadFileAsString().contains (
        "\nPath=" + list[1].getFullPathName().replace (" ", "%20") + "\n"));
    EXPECT_EQ (b.p().getPresets().presetFiles(), (juce::Array<juce::File> { alpha, list[0] }));

    // The same file a second time is refused with its own message, so a late answer to an old
    // question does no harm.
    EXPECT_FALSE (b.bar->presetBrowsing().deletePreset (gamma.file));
    EXPECT_EQ (b.said(), "NO SUCH PRESET");
}

// A Music folder on a tmpfs: the preset goes to that disk's trash, its entry's path
// relative to the disk's top; a trash that cannot take it leaves the preset and says so.
TEST (PresetBrowser, DeletingAPresetOnAnotherDiskMovesItToThatDisksTrashOrSaysItStays)
{
    // A memory disk of its own on Linux, apart from the home's, which makes the move cross a file
    // system boundary.
    const juce::File top ("/dev/shm");
    const auto music = top.getNonexistentChildFile ("tarvo-music-", "", false);
    ASSERT_TRUE (music.createDirectory());
    const auto uid = juce::String ((int) ::getuid());
    // The desktop trash standard allows both places on a mounted disk, one folder per user or a
    // shared folder with a user's folder inside. Which one is used depends on the machine, so both
    // are searched.
    const juce::File trashes[] = { top.getChildFile (".Trash-" + uid), top.getChildFile (".Trash/" + uid) };
    // The path is relative to the top of the disk and percent-encoded, and begins with the unique
    // folder name made above.
    const auto entryPath = "Path=" + music.getFileName() + "/Korvel%20Audio/TARVO/Gamma.xml";
    // The trashed preset in either trash of the disk; its entry and file removed at the end.
    auto trashed = [&] (bool remove) {
        // Searches by the entry's path line, framed by line breaks so that a longer path does not
        // match. The trash is shared with the rest of the machine: other entries are passed over
        // and left alone.
        for (const auto& trash : trashes)
            for (const auto& entry : trash.getChildFile ("info").findChildFiles (juce::File::findFiles, false, "*.trashinfo"))
                if (entry.loadFileAsString().contains ("\n" + entryPath + "\n"))
                {
                    // The file's name is taken from its entry, not assumed to be "Gamma.xml",
                    // since a trash renames a file whose name is taken.
                    const auto file = trash.getChildFile ("files").getChildFile (entry.getFileNameWithoutExtension());
                    if (! remove)
                        return file;
                    file.deleteFile();
                    entry.deleteFile();
                }
        // An empty File means that no entry was found, or that those found were removed.
        return juce::File();
    };
    // The home's own Music folder makes room for a link to the other disk. This comes before the
    // bar is built, so that its presets are saved through the link.
    home().getChildFile ("Music").deleteRecursively();
    ASSERT_TRUE (music.createSymbolicLink (home().getChildFile ("Music"), true));
    {
        PresetBar b;
        const auto gamma = b.save ({ "Beta", "Gamma" })[1];
        {
            const tarvo::test::FileSizeLimit full (16); // no trash entry can be written
            // Lasts to the end of the block: 16 bytes are too few for the entry, and the delete
            // has to fail. The same delete below succeeds once the limit is gone.
            EXPECT_FALSE (b.bar->presetBrowsing().deletePreset (gamma));
        }
        EXPECT_EQ (b.said(), "COULD NOT MOVE GAMMA TO THE TRASH");
        EXPECT_TRUE (gamma.existsAsFile());
        // After the failure there is no entry left on this disk, and the home's trash has not
        // received a file in its place.
        EXPECT_EQ (trashed (false), juce::File());
        EXPECT_EQ (home().getChildFile (".local/share/Trash/files").getNumberOfChildFiles (juce::File::findFiles), 0);

        // The bytes are read while the preset is still there, to compare them with the trashed
        // copy afterwards.
        juce::MemoryBlock bytes, moved;
        ASSERT_TRUE (gamma.loadFileAsData (bytes));
        EXPECT_TRUE (b.bar->presetBrowsing().deletePreset (gamma));
        EXPECT_EQ (b.said(), "MOVED TO THE TRASH: GAMMA");
        EXPECT_FALSE (gamma.exists());
        EXPECT_TRUE (trashed (false).loadFileAsData (moved));
        EXPECT_EQ (moved, bytes);
        EXPECT_EQ (b.p().getPresets().presetFiles().size(), 1);
    }
    // Runs after the bar is gone, and clears the shared trash of this test's preset before the
    // folder itself goes.
    trashed (true);
    music.deleteRecursively();
}

// A new account has no trash yet: DELETE makes the desktop's, and a file manager puts the
// preset back from it.
TEST (PresetBrowser, DeletingOnANewAccountMakesTheTrashAndTheEntryLeadsBack)
{
    const auto trash = home().getChildFile (".local/share/Trash");
    // Removes what earlier tests trashed, so that the delete has to create the folders.
    trash.deleteRecursively();
    PresetBar b;
    const auto gamma = b.save ({ "Beta", "Gamma" })[1];
    juce::MemoryBlock bytes, back;
    ASSERT_TRUE (gamma.loadFileAsData (bytes));
    EXPECT_TRUE (b.bar->presetBrowsing().deletePreset (gamma));
    EXPECT_EQ (b.said(), "MOVED TO THE TRASH: GAMMA");
    // Restores the preset by following the entry back to its old path, then the bytes are
    // compared: the entry and the file must both be right for this to work.
    EXPECT_EQ (tarvo::test::restoreFromTrash ({ trash }, gamma), "Gamma.xml");
    ASSERT_TRUE (gamma.loadFileAsData (back));
    EXPECT_EQ (back, bytes);
}

TEST (PresetBrowser, TidyUpTrashesTheNonFavouritesAndCountsThem)
{
    PresetBar b;
    const auto list = b.save ({ "Alpha", "Beta", "Gamma" });
    // Alpha and Gamma are starred, so Beta is the one preset that TIDY UP may take.
    b.p().getPresetSaving().toggleFavourite (list[0]);
    b.p().getPresetSaving().toggleFavourite (list[2]);
    const auto one = tarvo::ui::tidyQuestion (1);
    EXPECT_EQ (one.message, "Move the 1 preset that are NOT favourites to the Trash?\n"
                            "The favourites stay. You can get the others back from the Trash.");
    EXPECT_EQ (one.confirm, "Move 1 to Trash");
    EXPECT_TRUE (tarvo::ui::tidyQuestion (2).message.startsWith ("Move the 2 presets that"));

    EXPECT_EQ (b.bar->presetBrowsing().tidyPresets(), 1);
    EXPECT_EQ (b.said(), "1 PRESET MOVED TO THE TRASH -- THE FAVOURITES STAY");
    EXPECT_EQ (b.p().getPresets().presetFiles(), (juce::Array<juce::File> { list[0], list[2] }));
    // With nothing left to move, askTidy says so instead of asking a question.
    b.bar->presetBrowsing().askTidy();
    EXPECT_EQ (b.said(), "NOTHING TO TIDY -- EVERY PRESET IS A FAVOURITE");
    // tidyPresets, called directly, does not have that check: it moves nothing, returns 0 and
    // reports the zero.
    EXPECT_EQ (b.bar->presetBrowsing().tidyPresets(), 0);
    EXPECT_EQ (b.said(), "0 PRESETS MOVED TO THE TRASH -- THE FAVOURITES STAY");
}

TEST (PresetBrowser, TidyUpKeepsAFavouriteThatReplacedAPresetOfTheSameSizeAndTime)
{
    PresetBar b;
    const auto list = b.save ({ "Alpha", "Beta" });
    // The result is not used. Building the entries makes the bar read the favourite marks, so that
    // the files replaced below meet marks that are already kept.
    b.bar->presetBrowsing().presetMenuEntries(); // the marks are read and kept
    for (const auto& f : list)
    {
        // An unzipped pack or `cp -p`: the marked copy lands with the old size and time.
        const auto time = f.getLastModificationTime();
        // "0" becomes "1" in the mark, one character for another, so the marked copy has exactly
        // the old size.
        const auto text = f.loadFileAsString();
        ASSERT_TRUE (text.contains ("favori=\"0\""));
        writeText (home().getChildFile ("pack").getChildFile (f.getFileName()), text.replace ("favori=\"0\"", "favori=\"1\""));
        const auto copy = home().getChildFile ("pack").getChildFile (f.getFileName());
        ASSERT_EQ (copy.getSize(), f.getSize());
        // The time is set on the copy before the move, and the move keeps it. Size and time now
        // match the old file, so a check that relied on those two would take the old mark as still
        // good.
        copy.setLastModificationTime (time);
        ASSERT_TRUE (copy.moveFileTo (f));
        ASSERT_EQ (f.getLastModificationTime(), time);
    }
    // Going by the kept marks would trash two favourites; the marks must be those now in the
    // files.
    EXPECT_EQ (b.bar->presetBrowsing().tidyPresets(), 0);
    EXPECT_EQ (b.p().getPresets().presetFiles(), list) << "the favourites stay";
}

TEST (PresetBrowser, ImportMessagesSayTheBestOutcomeAndTheFailuresBesideIt)
{
    using tarvo::ui::ImportTotals;
    // A failure has three parts: what went wrong, the name, and a reason that may be empty. The
    // message joins them as text, name, then ": " and the reason if there is one.
    const korvel::ImportFailure notAPreset { "not a preset: ", "a.txt", "" };
    const korvel::ImportFailure cannotCopy { "cannot copy ", "b.xml", "no permission" };
    const korvel::ImportFailure fullDisk { "cannot write ", "hit101.wav", "no space left on the disk" };
    const korvel::ImportFailure notAPack { "not a preset pack: ", "junk.zip", "" };
    const korvel::ImportFailure longName { "cannot write ", juce::String::repeatedString ("a", 5000) + "/x.wav",
                                           "the name is too long" };
    struct Case
    {
        ImportTotals totals;
        juce::String text;
    };
    // The totals read: presets imported, files already in, failures, the first failure, samples
    // written, whether the import stopped, entries not tried, and the reason for the stop. With
    // something imported, "already in" is not mentioned. The count of failures comes before the
    // first failure when something went in, and after it, from two failures on, when nothing did.
    // A stop reason equal to the first failure's reason is not repeated, and zero entries not
    // tried are left out.
    const Case cases[] = {
        { { 3, 2, 0, {} }, "IMPORTED 3" },
        { { 3, 2, 1, notAPreset }, "IMPORTED 3 -- 1 FAILED: NOT A PRESET: A.TXT" },
        { { 0, 2, 0, {} }, "ALREADY IN" },
        { { 0, 2, 2, cannotCopy }, "ALREADY IN -- 2 FAILED: CANNOT COPY B.XML: NO PERMISSION" },
        { { 0, 0, 1, notAPack }, "IMPORT FAILED: NOT A PRESET PACK: JUNK.ZIP" },
        { { 0, 0, 3, cannotCopy }, "IMPORT FAILED: CANNOT COPY B.XML: NO PERMISSION -- 3 FAILED" },
        { { 0, 0, 0, {} }, "NOTHING NEW" },
        { { 0, 0, 0, {}, 400 }, "IMPORTED 400 SAMPLES" },
        { { 3, 0, 0, {}, 400 }, "IMPORTED 3 + 400 SAMPLES" },
        { { 2, 1, 1, fullDisk, 1 }, "IMPORTED 2 + 1 SAMPLE -- 1 FAILED: CANNOT WRITE HIT101.WAV: NO SPACE LEFT ON THE DISK" },
        { { 3, 0, 300, fullDisk, 100 }, "IMPORTED 3 + 100 SAMPLES -- 300 FAILED: CANNOT WRITE HIT101.WAV: NO SPACE LEFT ON THE DISK" },
        { { 3, 0, 1, fullDisk, 100, true, 299 },
          "IMPORTED 3 + 100 SAMPLES -- 1 FAILED: CANNOT WRITE HIT101.WAV: NO SPACE LEFT ON THE DISK -- STOPPED, 299 NOT TRIED" },
        { { 0, 0, 1, fullDisk, 0, true, 402 }, "IMPORT FAILED: CANNOT WRITE HIT101.WAV: NO SPACE LEFT ON THE DISK -- STOPPED, 402 NOT TRIED" },
        { { 0, 0, 1, fullDisk, 0, true, 0 }, "IMPORT FAILED: CANNOT WRITE HIT101.WAV: NO SPACE LEFT ON THE DISK" },
        { { 3, 0, 2, cannotCopy, 100, true, 0, fullDisk.reason },
          "IMPORTED 3 + 100 SAMPLES -- 2 FAILED: CANNOT COPY B.XML: NO PERMISSION -- STOPPED: NO SPACE LEFT ON THE DISK" },
        { { 3, 0, 2, cannotCopy, 100, true, 299, fullDisk.reason },
          "IMPORTED 3 + 100 SAMPLES -- 2 FAILED: CANNOT COPY B.XML: NO PERMISSION -- STOPPED: NO SPACE LEFT ON THE DISK, 299 NOT TRIED" },
        { { 0, 0, 2, cannotCopy, 0, true, 0, "the disk quota is used up" },
          "IMPORT FAILED: CANNOT COPY B.XML: NO PERMISSION -- 2 FAILED -- STOPPED: THE DISK QUOTA IS USED UP" },
        { { 0, 0, 1, fullDisk, 0, true, 402, fullDisk.reason },
          "IMPORT FAILED: CANNOT WRITE HIT101.WAV: NO SPACE LEFT ON THE DISK -- STOPPED, 402 NOT TRIED" },
        { { 0, 0, 1, longName }, "IMPORT FAILED: CANNOT WRITE " + tarvo::inCapitals (tarvo::nameInMessage (longName.name))
                                     + ": THE NAME IS TOO LONG" },
    };
    for (const auto& c : cases)
        EXPECT_EQ (tarvo::ui::importMessage (c.totals), c.text);
}

// While an import runs the bar says its percentage first, so that the LCD's short
// line shows it, and once a cancel is asked for, that it is cancelling.
TEST (PresetBrowser, TheImportsProgressSaysItsPercentageFirstOrThatItIsCancelling)
{
    // 0.124 is shown as 12%. Once a cancel is asked for, the text stays the same even at full
    // progress.
    const struct
    {
        float progress;
        bool cancelling;
        const char* text;
    } cases[] = {
        { 0.0f, false, "IMPORT 0%  -- THE PRESET MENU CANCELS" },
        { 0.124f, false, "IMPORT 12%  -- THE PRESET MENU CANCELS" },
        { 1.0f, false, "IMPORT 100%  -- THE PRESET MENU CANCELS" },
        { 0.5f, true, "CANCELLING THE IMPORT..." },
        { 1.0f, true, "CANCELLING THE IMPORT..." },
    };
    for (const auto& c : cases)
        EXPECT_EQ (tarvo::ui::importProgressText (c.progress, c.cancelling), c.text) << c.progress;
}

namespace
{
// Imports through the bar and waits for its job; the bar's next tick says the outcome.
void importAndFollow (PresetBar& b, const juce::Array<juce::File>& chosen)
{
    auto& files = b.bar->fileActions();
    files.importFiles (chosen);
    // An empty choice starts no job, so there is nothing to wait for and the tick below has no
    // outcome to report.
    if (auto* job = files.importJob())
    {
        // Waits up to a minute. In a helper ASSERT returns from the helper alone, so the calling
        // test goes on to its own checks.
        ASSERT_TRUE (job->waitUntilFinished (60000));
    }
    b.bar->tick();
    EXPECT_EQ (files.importJob(), nullptr) << "the finished job is gone";
}

// The import entry: IMPORT PRESETS..., or its cancel while an import runs.
int importEntryId (const std::vector<PresetMenuEntry>& entries)
{
    // The id is the index plus one, as for the presets. 0 means that no such entry exists.
    for (size_t i = 0; i < entries.size(); ++i)
        if (entries[i].kind == PresetMenuEntry::import || entries[i].kind == PresetMenuEntry::cancelImport)
            return (int) i + 1;
    return 0;
}

// A pack whose big sample entry takes long enough to write for a cancel to land within it.
juce::File writeBigPack (const juce::File& file)
{
    // The order of the entries matters to the cancel test: A.xml is written before the big sample,
    // where the cancel lands, and Z.xml would come after it.
    juce::ZipFile::Builder zip;
    const char* preset = "<TARVO/>";
    zip.addEntry (new juce::MemoryInputStream (preset, strlen (preset), true), 0, "A.xml", {});
    // 96 << 20 is 100,663,296 bytes of zeros. They compress well, so the pack stays small while
    // unpacking it still writes the full size.
    zip.addEntry (new juce::MemoryInputStream (juce::MemoryBlock (96 << 20, true), true), 1, "Samples/big.wav", {});
    zip.addEntry (new juce::MemoryInputStream (preset, strlen (preset), true), 0, "Z.xml", {});
    juce::FileOutputStream out (file);
    // JUCE opens an existing file for appending. Going back to the start and truncating replaces
    // an earlier pack instead of adding to it.
    out.setPosition (0);
    out.truncate();
    zip.writeToStream (out, nullptr);
    return file;
}
} // namespace

TEST (PresetBrowser, ImportingChosenFilesReportsTheImportedAndTheFailed)
{
    PresetBar b;
    const auto kit = b.save ({ "Kit" })[0];
    const auto downloads = home().getChildFile ("Downloads");
    ASSERT_TRUE (downloads.createDirectory());
    const auto fresh = downloads.getChildFile ("Fresh.xml");
    ASSERT_TRUE (kit.copyFileTo (fresh));
    const auto junk = writeText (downloads.getChildFile ("Junk.zip"), "not a zip");
    // A copy of Kit under its own name, which is what "already in" means here; Fresh holds the
    // same state under a name that the folder does not have yet.
    const auto same = downloads.getChildFile ("Kit.xml");
    ASSERT_TRUE (kit.copyFileTo (same));

    // Emptied so that the check after the empty choice sees whether anything was said.
    b.bar->say ({});
    importAndFollow (b, {});
    EXPECT_EQ (b.said(), "") << "a cancelled chooser changes nothing";
    importAndFollow (b, { same });
    EXPECT_EQ (b.said(), "ALREADY IN");
    importAndFollow (b, { fresh, junk });
    EXPECT_EQ (b.said(), "IMPORTED 1 -- 1 FAILED: NOT A PRESET PACK: JUNK.ZIP");
    importAndFollow (b, { junk });
    EXPECT_EQ (b.said(), "IMPORT FAILED: NOT A PRESET PACK: JUNK.ZIP");
    EXPECT_TRUE (presetFolder().getChildFile ("Fresh.xml").existsAsFile());
    // Fresh and Kit, beside the four entries that are not presets.
    EXPECT_EQ (b.bar->presetBrowsing().presetMenuEntries().size(), 6u) << "the new preset is listed";
}

// The bar says what an import wrote, samples as well as presets; only a pack that wrote
// no file and found none already in has nothing new.
TEST (PresetBrowser, AnImportSaysThePresetsAndTheSamplesItWrote)
{
    using tarvo::test::textEntry;
    // Samples alone count as an import, and folders below "Samples" are included. A readme or a
    // folder entry is passed over without being counted as a failure. On the second run the
    // presets and samples found in place give "ALREADY IN", while a pack with nothing to take
    // still says "NOTHING NEW".
    const struct
    {
        const char* what;
        std::vector<tarvo::test::ZipEntry> entries;
        const char* first;
        const char* again;
    } cases[] = {
        { "samples only", { textEntry ("Samples/a.wav", "a"), textEntry ("Samples/Kits/b.wav", "b") }, "IMPORTED 2 SAMPLES",
          "ALREADY IN" },
        { "one sample", { textEntry ("Samples/a.wav", "a"), textEntry ("readme.txt", "r") }, "IMPORTED 1 SAMPLE", "ALREADY IN" },
        { "presets only", { textEntry ("A.xml", "<TARVO/>"), textEntry ("B.xml", "<TARVO/>") }, "IMPORTED 2", "ALREADY IN" },
        { "both", { textEntry ("A.xml", "<TARVO/>"), textEntry ("Samples/a.wav", "a"), textEntry ("Samples/b.wav", "b") },
          "IMPORTED 1 + 2 SAMPLES", "ALREADY IN" },
        { "nothing new", { textEntry ("readme.txt", "r"), textEntry ("Folder/", "") }, "NOTHING NEW", "NOTHING NEW" },
    };
    for (const auto& c : cases)
    {
        // A new bar for each case with an empty preset folder. The samples have different sets of
        // names from case to case, but the first import must still report them as written.
        PresetBar b;
        const auto pack = tarvo::test::writeZip (home().getChildFile ("pack.zip"), c.entries);
        importAndFollow (b, { pack });
        EXPECT_EQ (b.said(), c.first) << c.what;
        importAndFollow (b, { pack });
        EXPECT_EQ (b.said(), c.again) << c.what << ", again";
    }
}

// A pack of 3 presets and 400 samples onto a disk that fills after 100 samples, and packs
// whose entries fail for their own reasons: the bar counts the entries that failed, names
// the first with its reason and says that a full disk stopped the import, and why when the
// first failure was another.
TEST (PresetBrowser, AnImportSaysHowManyEntriesFailedAndWhyTheFirstDid)
{
    using tarvo::test::textEntry;
    // The sizes matter, since the disk below is measured in bytes: a preset takes 8 and a sample
    // 64.
    const juce::String preset = "<TARVO/>", sample = juce::String::repeatedString ("s", 64);
    std::vector<tarvo::test::ZipEntry> hits { textEntry ("A.xml", preset), textEntry ("B.xml", preset), textEntry ("C.xml", preset) };
    // With the three presets this makes 403 entries, in the order in which they are tried.
    for (int i = 1; i <= 400; ++i)
        hits.push_back (textEntry ("Samples/hit" + juce::String (i) + ".wav", sample));
    // Longer than a file system accepts for one name, so writing fails for a reason that concerns
    // the entry and not the disk.
    const auto longFolder = juce::String::repeatedString ("a", 5000);
    // In the first case the disk takes 3 * 8 + 100 * 64 = 6,424 bytes: 103 entries fit, hit101
    // fails and 299 of the 403 are left. With no room A.xml fails and 402 are left. A full disk
    // ends the import, while a bad name does not: the import goes on to the next entry, so in the
    // last case both files are tried and counted.
    const struct
    {
        const char* what;
        std::vector<tarvo::test::ZipEntry> entries;
        long room; // bytes the disk takes; -1: the real disk
        juce::String text;
    } cases[] = {
        { "a full disk after 100 samples", hits, 3 * preset.length() + 100 * sample.length(),
          "IMPORTED 3 + 100 SAMPLES -- 1 FAILED: CANNOT WRITE HIT101.WAV: NO SPACE LEFT ON THE DISK -- STOPPED, 299 NOT TRIED" },
        { "a full disk at once", hits, 0,
          "IMPORT FAILED: CANNOT WRITE A.XML: NO SPACE LEFT ON THE DISK -- STOPPED, 402 NOT TRIED" },
        { "a full disk at the last entry, after an entry that names no file",
          { textEntry ("A.xml", preset), textEntry ("Samples/ . ", "x"), textEntry ("Samples/b.wav", sample) }, preset.length(),
          "IMPORTED 1 -- 2 FAILED: CANNOT WRITE SAMPLES/ . : IT NAMES NO FILE -- STOPPED: NO SPACE LEFT ON THE DISK" },
        { "a full disk before the last entries, after an entry that names no file",
          { textEntry ("A.xml", preset), textEntry ("Samples/ . ", "x"), textEntry ("Samples/b.wav", sample),
            textEntry ("Samples/c.wav", sample), textEntry ("D.xml", preset) },
          preset.length(),
          "IMPORTED 1 -- 2 FAILED: CANNOT WRITE SAMPLES/ . : IT NAMES NO FILE -- STOPPED: NO SPACE LEFT ON THE DISK, 2 NOT TRIED" },
        { "a 5,000-letter folder name",
          { textEntry ("Samples/" + longFolder + "/x.wav", "x"), textEntry ("Samples/" + longFolder + "/y.wav", "y") }, -1,
          "IMPORT FAILED: CANNOT WRITE " + tarvo::inCapitals (tarvo::nameInMessage (longFolder + "/x.wav"))
              + ": THE NAME IS TOO LONG -- 2 FAILED" },
    };
    for (const auto& c : cases)
    {
        PresetBar b;
        const auto pack = tarvo::test::writeZip (home().getChildFile ("pack.zip"), c.entries, 1);
        {
            // Made after the pack is written, so that the pack itself does not use up the room. It
            // ends with the block, before the next case saves its files; for -1 it stays empty and
            // the real disk is used.
            std::optional<tarvo::test::FullDiskAfter> disk;
            if (c.room >= 0)
                disk.emplace (c.room);
            importAndFollow (b, { pack });
        }
        EXPECT_EQ (b.said(), c.text) << c.what;
        // The folder name alone has 5,000 letters, so this shows that it was cut before it reached
        // the bar.
        EXPECT_LT (b.said().length(), 200) << c.what << ": a long name is shortened";
    }
}

TEST (PresetBrowser, UndoAndRedoSayWhenThereIsNothingToRestore)
{
    PresetBar b;
    auto& undo = b.p().getUndo();
    ASSERT_EQ (undo.position(), 0);
    // false asks for undo and true for redo. Both are called directly, without the buttons.
    b.bar->undo().undoOrRedo (false);
    EXPECT_EQ (b.said(), "NOTHING TO UNDO");
    b.bar->undo().undoOrRedo (true);
    EXPECT_EQ (b.said(), "NOTHING TO REDO");

    // A change has to be captured before there is something to take back; capturing moves the
    // position above 0.
    b.p().getParameterTree().getParameter (tarvo::ParamIds::seqBpm)->setValueNotifyingHost (0.9f);
    undo.captureSnapshot();
    ASSERT_GT (undo.position(), 0);
    // The button is still enabled from the last refresh when the click comes.
    b.bar->refresh();
    b.bar->commands().commandButton ("undo")->onClick();
    EXPECT_EQ (b.said(), "UNDONE");
    // One snapshot beyond the start gives one step back. The redo below then restores that step.
    b.bar->commands().commandButton ("undo")->onClick();
    EXPECT_EQ (b.said(), "NOTHING TO UNDO");
    b.bar->commands().commandButton ("redo")->onClick();
    EXPECT_EQ (b.said(), "REDONE");
}

// A knob's controller set (it lives in "MidiLearn.xml"), then a knob turned: the first UNDO
// takes the knob back, the second finds nothing that would change and says so.
TEST (PresetBrowser, UndoSaysUndoneOnlyWhenTheStateChanged)
{
    PresetBar b;
    auto& undo = b.p().getUndo();
    // The controller is captured as a step of its own, before the knob is turned, so the history
    // holds a step that makes no difference to the state.
    b.p().getMidiLearn().setKnobCc (0, 90);
    undo.captureSnapshot();
    b.p().getParameterTree().getParameter (tarvo::ParamIds::seqBpm)->setValueNotifyingHost (0.9f);
    undo.captureSnapshot();
    b.bar->refresh();
    b.bar->commands().commandButton ("undo")->onClick();
    EXPECT_EQ (b.said(), "UNDONE");
    // The state is saved before and after the second undo. Equal bytes show that nothing was
    // restored, and the message must then not claim that something was undone.
    juce::MemoryBlock before, after;
    b.p().getStateInformation (before);
    b.bar->commands().commandButton ("undo")->onClick();
    b.p().getStateInformation (after);
    ASSERT_TRUE (before == after);
    EXPECT_EQ (b.said(), "NOTHING TO UNDO");
}

// Names beyond ASCII: in capitals as typed and listed among the letters, in the field,
// the menu and the messages, whatever locale the host set.
TEST (PresetBrowser, NamesShowInCapitalsAndSortAsLettersInEveryLocale)
{
    PresetBar b;
    // The names are UTF-8 and have to be marked as such, because juce::String expects plain ASCII
    // from a bare char pointer.
    const auto text = [] (const char* utf8) { return juce::String (juce::CharPointer_UTF8 (utf8)); };
    b.save ({ "ärger", "λόγος", "Ström Żółw", "B64big", "ёлка" });
    auto& browsing = b.bar->presetBrowsing();
    // Saved once, then listed and shown again under each locale, since upper case and sorting done
    // by the C library would change with it.
    tarvo::test::inEveryLocale ([&] {
        std::vector<juce::String> rows;
        for (const auto& e : browsing.presetMenuEntries())
            if (e.kind == PresetMenuEntry::preset)
                rows.push_back (e.text);
        // The names were saved in another order and in mixed case. B and S come first, then Ä,
        // then the Greek and the Cyrillic name, and the numbers follow this order.
        EXPECT_EQ (rows, (std::vector<juce::String> { "   01  B64BIG", text ("   02  STRÖM ŻÓŁW"), text ("   03  ÄRGER"),
                                                       text ("   04  ΛΌΓΟΣ"), text ("   05  ЁЛКА") }));
        const auto current = b.p().getPresets().presetFiles()[1];
        b.p().getPresets().setCurrentPreset (current);
        browsing.showField();
        EXPECT_EQ (b.bar->labels().presetField().getText(), text ("02  STRÖM ŻÓŁW"));
        // Toggled twice, so that the preset is back to no favourite when the next locale starts
        // and the rows keep their order.
        browsing.toggleListedFavourite (current);
        EXPECT_EQ (b.said(), text ("FAVOURITE: STRÖM ŻÓŁW"));
        browsing.toggleListedFavourite (current);
        EXPECT_EQ (b.said(), text ("NOT A FAVOURITE ANY MORE: STRÖM ŻÓŁW"));
    });
}

TEST (PresetBrowser, NewPresetSaysWhatItDid)
{
    PresetBar b;
    const auto list = b.save ({ "Kit" });
    b.p().getPresets().setCurrentPreset (list[0]);
    // Id 1 is NEW PRESET although TIDY UP stands on top of the menu: ids follow the entries, not
    // the places on the screen.
    b.bar->presetBrowsing().applyPresetMenuResult (b.bar->presetBrowsing().presetMenuEntries(), 1);
    EXPECT_EQ (b.said(), "NEW PRESET -- SAVE ASKS FOR A NAME, UNDO BRINGS BACK WHAT WAS THERE");
    // The new state belongs to no file, so nothing is current and the field shows no name.
    // Stepping or RENAME... must not act on Kit from here.
    EXPECT_EQ (b.p().getPresets().currentPreset(), juce::File());
    EXPECT_EQ (b.bar->labels().presetField().getText(), "--  NONE");
}

// The menu was built while the file was there; it went before RENAME... was chosen.
TEST (PresetBrowser, RenameOfAPresetWhoseFileHasGoneOpensNoEditorAndSaysSo)
{
    PresetBar b;
    const auto files = b.save ({ "Gone Kit" });
    ASSERT_EQ (files.size(), 1);
    b.p().getPresets().setCurrentPreset (files[0]);
    auto& browsing = b.bar->presetBrowsing();
    const auto entries = browsing.presetMenuEntries();
    const auto rename = std::find_if (entries.begin(), entries.end(),
                                      [] (const auto& e) { return e.kind == PresetMenuEntry::rename; });
    ASSERT_NE (rename, entries.end());
    // The entry's index plus one, the id that the menu would return for it.
    const int id = (int) (rename - entries.begin()) + 1;

    ASSERT_TRUE (files[0].deleteFile());
    // The entries are from before the deletion, so RENAME... is still enabled in them and the
    // check has to be made when it is applied.
    browsing.applyPresetMenuResult (entries, id);
    EXPECT_FALSE (b.bar->labels().presetField().isBeingEdited());
    EXPECT_EQ (b.said(), "PRESET FILE GONE: GONE KIT -- SAVE AS TO KEEP IT");

    // With the file back, RENAME... opens the editor on its name.
    ASSERT_TRUE (juce::File (b.p().getPresetSaving().saveNamed ("Gone Kit")).existsAsFile());
    // The same id works on the rebuilt entries, as the same entries exist in both.
    browsing.applyPresetMenuResult (browsing.presetMenuEntries(), id);
    auto* editor = b.bar->labels().presetField().getCurrentTextEditor();
    ASSERT_NE (editor, nullptr);
    // The editor starts with the plain name, without the number and the capitals that the field
    // shows.
    EXPECT_EQ (editor->getText(), "Gone Kit");
    // true discards the edit, so closing the editor renames nothing.
    b.bar->labels().presetField().hideEditor (true);
}

// RENAME... opens the editor from a menu, before the window has the focus back; when the
// window then hands the focus to what had it before, it comes back to the field.
TEST (PresetBrowser, WhileRenamingTheFocusComesBackToTheField)
{
    PresetBar b;
    b.p().getPresets().setCurrentPreset (b.save ({ "Kit" })[0]);
    auto& browsing = b.bar->presetBrowsing();
    std::vector<juce::Component*> grabbed;
    // Replaces the real focus call with a record of it: no window is on the screen here that could
    // take the focus.
    browsing.fieldFocus().setGrab ([&grabbed] (juce::Component& c) { grabbed.push_back (&c); });
    ASSERT_TRUE (browsing.startRename());
    auto* editor = b.bar->labels().presetField().getCurrentTextEditor();
    ASSERT_NE (editor, nullptr);
    EXPECT_TRUE (editor->getWantsKeyboardFocus());

    juce::Component otherWindow;
    auto* inBar = b.bar->commands().commandButton ("save");
    // Focus moving to another control of the bar is sent back to the editor. It is left alone when
    // the editor has it already, when nothing has it, and when another window took it, since
    // grabbing it then would pull the user out of that window.
    struct Case
    {
        juce::Component* focused;
        size_t grabs;
    } const cases[] = { { inBar, 1 }, { editor, 0 }, { nullptr, 0 }, { &otherWindow, 0 } };
    for (const auto& c : cases)
    {
        grabbed.clear();
        browsing.fieldFocus().focusMoved (c.focused);
        ASSERT_EQ (grabbed.size(), c.grabs);
        if (c.grabs > 0)
        {
            EXPECT_EQ (grabbed[0], editor);
        }
    }
    // With the editor closed the same move to the bar's button no longer leads to a grab.
    b.bar->labels().presetField().hideEditor (true);
    grabbed.clear();
    browsing.fieldFocus().focusMoved (inBar);
    EXPECT_TRUE (grabbed.empty()) << "closed: the focus goes where it goes";
}

// A star whose file cannot be read or written stays as the file has it, and the bar
// says that nothing was written (a size limit stops writes even for root).
TEST (PresetBrowser, AStarThatCannotBeWrittenStaysAsOnDiskAndSaysSo)
{
    PresetBar b;
    const auto list = b.save ({ "Broken", "Full" });
    // The markup breaks off, so the favourite mark in this file cannot be read. The other file is
    // whole and is starred before the writes are limited.
    writeText (list[0], "<TARVO><mapping");
    b.p().getPresetSaving().toggleFavourite (list[1]);
    ASSERT_TRUE (tarvo::PresetSaving::isFavourite (list[1]));
    auto& browsing = b.bar->presetBrowsing();
    // Built before the failing clicks, so each row starts with what its file holds: no star for
    // Broken, a star for Full.
    const auto menu = browsing.presetMenu (browsing.presetMenuEntries());
    struct Case
    {
        juce::File file;
        const char* name;
        bool starred;
    } const cases[] = { { list[0], "BROKEN", false }, { list[1], "FULL", true } };
    for (const auto& c : cases)
    {
        auto* row = rowOf (menu, c.name);
        ASSERT_NE (row, nullptr) << c.name;
        ASSERT_EQ (row->favourite(), c.starred) << c.name;
        {
            // Half of the file's size is too little to write the file again. The limit ends with
            // the block, before the state is read back.
            const tarvo::test::FileSizeLimit limit ((rlim_t) c.file.getSize() / 2);
            row->mouseUp (release (*row, 12.0f));
        }
        // The row must fall back to the old star, and the file must still have it: a failed write
        // may not leave the preset damaged or its row showing something else.
        EXPECT_EQ (row->favourite(), c.starred) << c.name;
        EXPECT_EQ (tarvo::PresetSaving::isFavourite (c.file), c.starred) << c.name;
        EXPECT_EQ (b.said(), juce::String ("FAVOURITE NOT CHANGED: ") + c.name + " -- THE FILE COULD NOT BE READ OR WRITTEN");
    }
}

// The import runs on its job: the bar shows its progress, the preset menu's import entry
// cancels it, and the outcome says what was kept.
TEST (PresetBrowser, TheBarImportsOnAJobThatShowsItsProgressAndCancels)
{
    PresetBar b;
    const auto pack = writeBigPack (home().getChildFile ("big.zip"));
    auto& browsing = b.bar->presetBrowsing();
    // The id is one more than the index, hence the - 1 to get back to the entry.
    EXPECT_EQ (browsing.presetMenuEntries()[(size_t) importEntryId (browsing.presetMenuEntries()) - 1].text,
               "IMPORT PRESETS...");

    b.bar->fileActions().importFiles ({ pack });
    auto* job = b.bar->fileActions().importJob();
    ASSERT_NE (job, nullptr) << "the import runs on a job, off the message thread";
    EXPECT_TRUE (b.said().startsWith ("IMPORT ")) << b.said();
    // Waits until the job is well inside the big sample, which makes up nearly all of the pack.
    // The check for finished ends the loop if the job stops early.
    while (! job->finished() && job->progress() < 0.1f)
        std::this_thread::yield();
    b.bar->tick();
    EXPECT_TRUE (b.said().startsWith ("IMPORT ")) << b.said();
    EXPECT_TRUE (b.said().endsWith ("%  -- THE PRESET MENU CANCELS")) << b.said();

    // Built anew while the job runs; the import entry now offers the cancel and takes the place of
    // IMPORT PRESETS...
    const auto entries = browsing.presetMenuEntries();
    const int id = importEntryId (entries);
    EXPECT_TRUE (entries[(size_t) id - 1].text.startsWith ("CANCEL IMPORT (")) << entries[(size_t) id - 1].text;
    browsing.applyPresetMenuResult (entries, id);
    // The request is answered at once, while the job may still be writing; the outcome comes with
    // the tick after the job has ended.
    EXPECT_EQ (b.said(), "CANCELLING THE IMPORT...");
    ASSERT_TRUE (job->waitUntilFinished (60000));
    b.bar->tick();
    // A.xml was complete before the cancel and is kept and counted. The unfinished sample is not
    // counted, and Z.xml was not reached.
    EXPECT_EQ (b.said(), "IMPORT CANCELLED -- IMPORTED 1");
    EXPECT_EQ (b.bar->fileActions().importJob(), nullptr);
    EXPECT_TRUE (presetFolder().getChildFile ("A.xml").existsAsFile());
    EXPECT_FALSE (presetFolder().getChildFile ("Z.xml").exists());
    EXPECT_EQ (browsing.presetMenuEntries()[(size_t) importEntryId (browsing.presetMenuEntries()) - 1].text,
               "IMPORT PRESETS...");
}

// The import belongs to the instance: closing the bar (the editor) leaves it running, a
// bar opened while it runs shows its progress, and the first bar opened after its end,
// reached with no bar open, says its outcome once.
TEST (PresetBrowser, AnImportRunsOnWhenTheBarClosesAndTheNextBarShowsItsProgressThenItsOutcome)
{
    PresetBar b;
    const auto pack = tarvo::test::writePresetPack (home().getChildFile ("forty.zip"), 40, true);
    b.bar->fileActions().importFiles ({ pack });
    // Taken from the processor and not from the bar, because the bar is about to be destroyed.
    auto* job = b.p().getImports().runningJob();
    ASSERT_NE (job, nullptr);

    // Destroyed before the new one is made, as when an editor is closed and opened again.
    b.bar.reset();
    b.bar = std::make_unique<TopBar> (b.p());
    b.bar->tick();
    EXPECT_TRUE (b.said().startsWith ("IMPORT ")) << b.said();
    EXPECT_TRUE (b.said().endsWith ("%  -- THE PRESET MENU CANCELS")) << b.said();

    b.bar.reset();
    // The job pointer is still good without a bar: the instance holds the job, and lets go of it
    // at its own tick below.
    ASSERT_TRUE (job->waitUntilFinished (60000));
    b.p().tick();
    EXPECT_FALSE (b.p().getImports().running()) << "the instance's tick saw the end";
    EXPECT_EQ (b.p().getPresets().presetFiles().size(), 40);

    b.bar = std::make_unique<TopBar> (b.p());
    // The list already holds the new presets before the bar has ticked, since they were in the
    // folder when the bar was made.
    EXPECT_EQ (b.bar->presetList().files().size(), 40);
    b.bar->tick();
    EXPECT_EQ (b.said(), "IMPORTED 40 + 1 SAMPLE");
    // The second bar has taken the outcome, so a third one finds none and stays silent.
    b.bar.reset();
    b.bar = std::make_unique<TopBar> (b.p());
    b.bar->tick();
    EXPECT_EQ (b.said(), "") << "said once";
}

// A menu opened while an import ran offers its cancel; chosen once the import has ended,
// that entry only says so, and never opens the chooser. The chooser opens from the
// entry of a menu built with no import running, and not while one runs.
TEST (PresetBrowser, AStaleImportEntrySaysHowTheImportStandsAndOpensNoChooser)
{
    PresetBar b;
    int chooserOpened = 0;
    // Counts the openings in place of showing a dialog.
    b.bar->fileActions().setImportChooser ([&chooserOpened] { ++chooserOpened; });
    auto& browsing = b.bar->presetBrowsing();
    // Kept from before the import: its entry still reads as the one that opens the chooser.
    const auto before = browsing.presetMenuEntries();

    b.bar->fileActions().importFiles ({ writeBigPack (home().getChildFile ("big.zip")) });
    auto* job = b.bar->fileActions().importJob();
    ASSERT_NE (job, nullptr);
    const auto during = browsing.presetMenuEntries();
    ASSERT_TRUE (during[(size_t) importEntryId (during) - 1].text.startsWith ("CANCEL IMPORT (")) << "built during the import";
    // Chosen while the job runs, the old import entry neither starts a second import nor cancels
    // the first.
    browsing.applyPresetMenuResult (before, importEntryId (before));
    EXPECT_EQ (b.said(), "AN IMPORT IS RUNNING");
    EXPECT_EQ (chooserOpened, 0);

    ASSERT_TRUE (job->waitUntilFinished (60000));
    b.bar->tick();
    ASSERT_EQ (b.bar->fileActions().importJob(), nullptr) << "the import has ended";
    EXPECT_EQ (b.said(), "IMPORTED 2 + 1 SAMPLE");
    // The opposite case: the cancel entry is chosen after the job has gone. It must not turn into
    // the import entry that now has its place.
    browsing.applyPresetMenuResult (during, importEntryId (during));
    EXPECT_EQ (b.said(), "THE IMPORT HAS ENDED -- NOTHING TO CANCEL");
    EXPECT_EQ (chooserOpened, 0);

    // Built with no import running, this entry opens the chooser, once.
    const auto after = browsing.presetMenuEntries();
    EXPECT_EQ (after[(size_t) importEntryId (after) - 1].text, "IMPORT PRESETS...");
    browsing.applyPresetMenuResult (after, importEntryId (after));
    EXPECT_EQ (chooserOpened, 1);
}

namespace
{
// `n` presets named "Kit 001".. (copies of one), the first `favourites` of them starred.
juce::Array<juce::File> manyPresets (PresetBar& b, int n, int favourites)
{
    // Two files are saved and the rest are copies, which is faster than saving hundreds of states.
    // The star is kept in the file, so a copy of the starred one is starred too.
    const juce::File first (b.p().getPresetSaving().saveNamed ("Kit 001"));
    const juce::File starred (b.p().getPresetSaving().saveNamed ("Starred"));
    EXPECT_TRUE (b.p().getPresetSaving().toggleFavourite (starred));
    // The numbers are padded to three digits, so that sorting by name is sorting by number. With n
    // = 5 and 2 favourites, Kit 002 is a starred copy and 003 to 005 are plain ones.
    for (int i = 2; i <= n; ++i)
        EXPECT_TRUE ((i <= favourites ? starred : first)
                         .copyFileTo (presetFolder().getChildFile ("Kit " + juce::String (i).paddedLeft ('0', 3) + ".xml")));
    // The starred file replaces Kit 001, the first favourite, or is deleted when none is wanted.
    // Either way "Starred" is gone and exactly n files remain.
    if (favourites > 0)
        EXPECT_TRUE (starred.moveFileTo (first));
    else
        EXPECT_TRUE (starred.deleteFile());
    b.p().getPresets().setCurrentPreset ({});
    return b.p().getPresets().presetFiles();
}

// What the preset menu shows at the top and in its submenus, as the bar opens it.
struct ShownMenu
{
    juce::PopupMenu menu;
    juce::PopupMenu::Options options;
    std::function<void (int)> done;
};

ShownMenu openMenu (PresetBar& b)
{
    ShownMenu shown;
    // Takes the place of showing the menu. It is called within openPresetMenu and fills shown
    // before that is returned; done is what the bar would run with the chosen id.
    b.bar->setMenuShow ([&shown] (juce::PopupMenu m, juce::PopupMenu::Options o, std::function<void (int)> d) {
        shown = { std::move (m), std::move (o), std::move (d) };
    });
    b.bar->presetBrowsing().openPresetMenu();
    return shown;
}
} // namespace

// With a few hundred presets the menu keeps its commands on top and its rows within the
// screen: up to kMenuFlatRows rows stay in the menu itself, more go into submenus; every
// preset is reachable once and loads, the current one marked wherever it stands.
TEST (PresetBrowser, AtAnyNumberOfPresetsThePresetMenuKeepsItsCommandsOnTopAndFitsTheScreen)
{
    struct Case
    {
        int presets, favourites;
        int submenus;
    };
    // 24 rows stay flat and 25 are split in two. The counts fit blocks of 24: 297 others make 13,
    // and 30 favourites with 270 others make 2 + 12 = 14. 700 presets would need 30 such blocks
    // and get 16 larger ones instead.
    const Case cases[] = { { 3, 0, 0 }, { 24, 2, 0 }, { 25, 0, 2 }, { 300, 3, 13 }, { 300, 30, 14 }, { 700, 0, 16 } };
    for (const auto& c : cases)
    {
        SCOPED_TRACE (::testing::Message() << c.presets << " presets, " << c.favourites << " favourites");
        PresetBar b;
        const auto list = manyPresets (b, c.presets, c.favourites);
        ASSERT_EQ (list.size(), c.presets);
        // Two thirds down the list: place 200 of 300, which is inside a submenu, but place 2 of 3,
        // which is a row of the menu itself.
        const auto current = list[c.presets * 2 / 3];
        b.p().getPresets().setCurrentPreset (current);
        const auto shown = openMenu (b);
        EXPECT_EQ (shown.options.getMaximumNumColumns(), 1) << "one column, scrolled rather than spread";

        const auto top = shape (shown.menu);
        const auto commands = menuOf ({}, true);
        ASSERT_GE (top.size(), commands.size());
        EXPECT_EQ (std::vector<std::string> (top.begin(), top.begin() + (long) commands.size()), commands);
        // 24 rows, the five leading entries, the separator before the rows and one between
        // favourites and others make 31.
        EXPECT_LE (top.size(), (size_t) tarvo::ui::kMenuFlatRows + 8) << "the top level fits a small screen";

        int submenus = 0;
        for (juce::PopupMenu::MenuItemIterator it (shown.menu); it.next();)
            submenus += it.getItem().subMenu != nullptr ? 1 : 0;
        EXPECT_EQ (submenus, c.submenus);

        // Every preset once, under its own id; the id loads it.
        const auto entries = b.bar->presetBrowsing().presetMenuEntries();
        std::vector<int> ids;
        // true makes the iterator enter the submenus, so rows are found at whatever depth they
        // are.
        for (juce::PopupMenu::MenuItemIterator it (shown.menu, true); it.next();)
            if (auto* row = dynamic_cast<StarRow*> (it.getItem().customComponent.get()))
            {
                // The id leads to the entry, and the row's name and current mark must agree with
                // that entry's file.
                const auto& e = entries[(size_t) it.getItem().itemID - 1];
                EXPECT_TRUE (row->text().endsWith ("  " + e.file.getFileNameWithoutExtension().toUpperCase()));
                EXPECT_EQ (row->current(), e.file == current);
                ids.push_back (it.getItem().itemID);
            }
        // Sorted, equal ids would stand next to each other, which is where adjacent_find looks.
        std::sort (ids.begin(), ids.end());
        EXPECT_EQ (std::adjacent_find (ids.begin(), ids.end()), ids.end());
        EXPECT_EQ ((int) ids.size(), c.presets);
        // Answers as if that row had been clicked, with the largest id found in the menu or its
        // submenus.
        shown.done (ids.back());
        EXPECT_EQ (b.p().getPresets().currentPreset(), entries[(size_t) ids.back() - 1].file);
    }
}

// Rows shift as favourites come and go; TIDY UP stays apart from them at any number of
// presets: a separator on each side of it that has an entry, and past the separators a
// command, never a preset row or a block of rows.
TEST (PresetBrowser, NoPresetRowIsNextToTidyUp)
{
    // What may follow TIDY UP after the separators. A preset row or a submenu's text is not in
    // this set and fails the check.
    const std::set<std::string> commands { "NEW PRESET", "RENAME...", "RENAME... (off)", "IMPORT PRESETS..." };
    // An empty folder, a single favourite, short lists with and without favourites, and lists long
    // enough for submenus.
    const std::pair<int, int> cases[] = { { 0, 0 }, { 1, 1 }, { 3, 0 }, { 5, 2 }, { 60, 0 }, { 60, 30 } };
    for (const auto& [presets, favourites] : cases)
    {
        SCOPED_TRACE (::testing::Message() << presets << " presets, " << favourites << " favourites");
        PresetBar b;
        // manyPresets saves at least one preset, so the empty folder is left as it is.
        if (presets > 0)
            manyPresets (b, presets, favourites);
        const auto top = shape (openMenu (b).menu);
        const auto tidy = std::find (top.begin(), top.end(), kTidyUp);
        ASSERT_NE (tidy, top.end());
        for (const int side : { -1, +1 })
        {
            // TIDY UP is at place 0 at present: the side above is the menu's edge and is skipped,
            // below it come the separator at 1 and NEW PRESET at 2. Both sides are checked so that
            // the test holds if it moves.
            auto i = (tidy - top.begin()) + side;
            if (i < 0 || i >= (long) top.size())
                continue; // the menu's edge
            EXPECT_EQ (top[(size_t) i], "-") << "beside TIDY UP, on side " << side;
            // Steps over the separators, however many there are, to the first real entry; running
            // off the end is allowed.
            while (i >= 0 && i < (long) top.size() && top[(size_t) i] == "-")
                i += side;
            if (i >= 0 && i < (long) top.size())
            {
                EXPECT_EQ (commands.count (top[(size_t) i]), 1u) << top[(size_t) i] << " is next to TIDY UP";
            }
        }
    }
}
