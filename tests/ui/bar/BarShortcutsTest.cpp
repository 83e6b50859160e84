// The bar's keys: key learning, learned shortcuts and their single release,
// Ctrl+Z / Ctrl+S, and the arrow keys browsing kits and patterns favourites first.
#include "ui/bar/BarLearnMenu.h"
#include "ui/bar/TopBar.h"
#include "ui/editor/EditorTestAccess.h"

#include <gtest/gtest.h>

#include <set>

using tarvo::ui::TopBar;

namespace
{
using Mods = juce::ModifierKeys;

// The text character is left at 0, so the bar has to recognise a key by its code and modifiers.
juce::KeyPress key (int code, int mods = 0) { return juce::KeyPress (code, Mods (mods), 0); }

// A bar without the editor, with the keys it sees as down and the commands it sends.
struct KeyBar
{
    // The processor is created before the bar that refers to it and destroyed after it.
    std::unique_ptr<TarvoAudioProcessor> owner = std::make_unique<TarvoAudioProcessor>();
    TarvoAudioProcessor& processor = *owner;
    TopBar bar { processor };
    std::set<int> down;
    std::vector<std::pair<juce::String, bool>> sent;

    KeyBar()
    {
        bar.setBounds (0, 0, 1800, TopBar::kHeight);
        // Key states come from the set, not from the real keyboard, so a test decides when a key
        // counts as down.
        bar.shortcuts().setKeyIsDown ([this] (int code) { return down.count (code) > 0; });
        tarvo::ui::BarHooks hooks;
        // Records the command and whether it went down (true) or up (false); which hand sent it is
        // not kept.
        hooks.onCommand = [this] (const juce::String& c, const tarvo::ui::Hand&, bool isDown) { sent.emplace_back (c, isDown); };
        bar.setHooks (hooks);
    }

    tarvo::Shortcuts& keys() { return processor.getMidiLearn().shortcutKeys(); }

    // Presses a key and holds it.
    bool press (int code, int mods = 0)
    {
        // The key is marked as down before the bar handles it, as with a real key. Otherwise the
        // next releaseKeys() would find it up and send its release too early. The result tells
        // whether the bar took the key.
        down.insert (code);
        return bar.handleShortcut (key (code, mods));
    }

    void release (int code)
    {
        // The key has to leave the set first: releaseKeys() asks for the state of the held keys
        // and releases those that are up.
        down.erase (code);
        bar.releaseKeys();
    }

    void setBpm (float bpm)
    {
        // A parameter takes a value from 0 to 1, so the tempo is converted first; bpm() below
        // reads the raw value, which is already in beats per minute.
        auto* p = processor.getParameterTree().getParameter (tarvo::ParamIds::seqBpm);
        p->setValueNotifyingHost (p->convertTo0to1 (bpm));
    }

    float bpm() { return processor.getParameterTree().getRawParameterValue (tarvo::ParamIds::seqBpm)->load(); }
};
} // namespace

TEST (BarShortcuts, EscapeCancelsKeyLearningAndTheNextKeyIsHandledNormally)
{
    KeyBar b;
    b.bar.learning().applyLearnMenu (tarvo::ui::BarLearnMenu::kLearnKey, "bar:save", "SAVE");
    EXPECT_EQ (b.bar.messageText(), "LEARN SAVE: PRESS A KEY (ESC CANCELS)");
    ASSERT_EQ (b.keys().armedCommand(), "bar:save");

    // Escape is taken by the bar, so it ends learning without also reaching the editor.
    EXPECT_TRUE (b.press (juce::KeyPress::escapeKey));
    EXPECT_EQ (b.bar.messageText(), "KEY LEARN CANCELLED");
    EXPECT_TRUE (b.keys().armedCommand().isEmpty());
    EXPECT_EQ (b.keys().keyOf ("bar:save"), 0) << "Escape is not learned";

    EXPECT_FALSE (b.press ('q')) << "no longer learning: an unbound key goes on to the editor";
    EXPECT_EQ (b.keys().keyOf ("bar:save"), 0);
}

TEST (BarShortcuts, CtrlZDuringKeyLearningUndoesAndKeepsLearningArmed)
{
    KeyBar b;
    // Arms directly, without the menu, so no learn message is set beforehand.
    b.keys().armLearning ("bar:save", "SAVE");
    EXPECT_TRUE (b.press ('z', Mods::ctrlModifier));
    // The message proves that the undo command ran, although learning was armed when the key came.
    EXPECT_EQ (b.bar.messageText(), "NOTHING TO UNDO");
    EXPECT_EQ (b.keys().armedCommand(), "bar:save") << "a command key is not learned";
    EXPECT_EQ (b.keys().keyOf ("bar:save"), 0);

    // The next key without the command modifier completes it; a used key is refused and ends it.
    EXPECT_TRUE (b.press (juce::KeyPress::F5Key));
    EXPECT_EQ (b.bar.messageText(), "SAVE: KEY F5");
    EXPECT_EQ (b.keys().keyOf ("bar:save"), juce::KeyPress::F5Key);
    EXPECT_TRUE (b.keys().armedCommand().isEmpty());

    b.keys().armLearning ("bar:redo", "REDO");
    // The refused key still counts as handled. Learning ends with it, so the user has to arm REDO
    // again to try another key.
    EXPECT_TRUE (b.press (juce::KeyPress::spaceKey));
    EXPECT_EQ (b.bar.messageText(), "KEY SPACEBAR IS ALREADY USED BY THE INSTRUMENT");
    EXPECT_TRUE (b.keys().armedCommand().isEmpty());
}

TEST (BarShortcuts, UndoAndRedoKeysSayWhetherAnythingWasRestored)
{
    KeyBar b;
    auto& undo = b.processor.getUndo();
    struct Case
    {
        int code, mods;
        const char* said;
    };
    // Both letter cases are tried because the key code may arrive as either; Shift in the
    // modifiers, not the capital, selects redo.
    const Case nothing[] = { { 'z', Mods::ctrlModifier, "NOTHING TO UNDO" },
                             { 'Z', Mods::ctrlModifier, "NOTHING TO UNDO" },
                             { 'z', Mods::ctrlModifier | Mods::shiftModifier, "NOTHING TO REDO" } };
    for (const auto& c : nothing)
    {
        // Empties the line first, since the first two rows expect the same text and a leftover
        // message would hide a key that did nothing.
        b.bar.say ({});
        EXPECT_TRUE (b.press (c.code, c.mods));
        EXPECT_EQ (b.bar.messageText(), c.said) << (char) c.code << " " << c.mods;
    }

    b.setBpm (133.0f);
    undo.captureSnapshot();
    // One state from before the change and one with 133 BPM: exactly one step to undo.
    ASSERT_EQ (undo.snapshots().size(), 2u);
    // The rows build on each other: the first goes back to the older state, the second finds
    // nothing older, the third returns to the newer one and the fourth finds nothing newer.
    const Case restored[] = { { 'z', Mods::ctrlModifier, "UNDONE" },
                              { 'z', Mods::ctrlModifier, "NOTHING TO UNDO" },
                              { 'Z', Mods::ctrlModifier | Mods::shiftModifier, "REDONE" },
                              { 'z', Mods::ctrlModifier | Mods::shiftModifier, "NOTHING TO REDO" } };
    for (const auto& c : restored)
    {
        EXPECT_TRUE (b.press (c.code, c.mods));
        EXPECT_EQ (b.bar.messageText(), c.said) << (char) c.code << " " << c.mods;
    }
    // The tempo is back at 133 after one undo and one redo, so the last redo attempt changed
    // nothing.
    EXPECT_FLOAT_EQ (b.bpm(), 133.0f);

    EXPECT_FALSE (b.press ('z')) << "without the command modifier z is not undo";
    EXPECT_FALSE (b.press ('x', Mods::ctrlModifier)) << "other command keys go on to the editor";
}

TEST (BarShortcuts, CtrlSSavesTheCurrentPresetOrAsksForAName)
{
    KeyBar b;
    int asked = 0;
    // Counts the requests for a name in place of the bar's own save as.
    b.bar.fileActions().setSaveAs ([&] { ++asked; });
    EXPECT_TRUE (b.press ('s', Mods::ctrlModifier));
    EXPECT_EQ (asked, 1) << "no current preset: save as";

    // Saving under a name also makes the preset the current one, which is why the next Ctrl+S
    // saves without asking.
    const juce::File saved (b.processor.getPresetSaving().saveNamed ("Keys"));
    ASSERT_TRUE (saved.existsAsFile());
    EXPECT_TRUE (b.press ('S', Mods::ctrlModifier));
    EXPECT_EQ (asked, 1);
    // The message has the name in capitals, though it was saved as "Keys".
    EXPECT_EQ (b.bar.messageText(), "SAVED: KEYS");
}

TEST (BarShortcuts, ALearnedKeyRunsItsCommandOnceAndSendsOneRelease)
{
    KeyBar b;
    // A command without the "bar:" prefix goes out through the onCommand hook, so sent shows what
    // the editor would get.
    b.keys().bind ("playBtn", 'a');
    EXPECT_TRUE (b.press ('a'));
    // The repeats are taken as well, but send nothing: the command goes out once while its key
    // stays held.
    EXPECT_TRUE (b.press ('a')) << "auto-repeat";
    EXPECT_TRUE (b.press ('a'));
    EXPECT_EQ (b.sent, (std::vector<std::pair<juce::String, bool>> { { "playBtn", true } }));
    // Gives the code of the key being held, and 0 when there is none.
    EXPECT_EQ (b.bar.shortcuts().heldShortcut(), 'a');

    b.bar.releaseKeys(); // another key's state changed: 'a' is still down
    EXPECT_EQ (b.sent.size(), 1u);
    b.release ('a');
    // The release was already sent when 'a' went up; these further calls find no held key and must
    // add nothing.
    b.bar.releaseKeys();
    b.bar.releaseKeys();
    EXPECT_EQ (b.sent, (std::vector<std::pair<juce::String, bool>> { { "playBtn", true }, { "playBtn", false } }));
    EXPECT_EQ (b.bar.shortcuts().heldShortcut(), 0);

    EXPECT_FALSE (b.press ('a', Mods::ctrlModifier)) << "Ctrl takes the key away from its shortcut";
    // Two entries as before: Ctrl+A neither ran the command nor left a release behind.
    EXPECT_EQ (b.sent.size(), 2u);
}

// Two learned keys down at once, let go in either order: each key's release is sent,
// after its own key goes up.
TEST (BarShortcuts, EachLearnedKeyDownGetsItsOwnRelease)
{
    using Sent = std::vector<std::pair<juce::String, bool>>;
    // Both orders are needed: a bar that remembered just the latest key would lose the release of
    // the other one.
    for (const bool firstUpFirst : { true, false })
    {
        SCOPED_TRACE (firstUpFirst ? "a up first" : "b up first");
        KeyBar b;
        b.keys().bind ("playBtn", 'a');
        b.keys().bind ("stopBtn", 'b');
        b.press ('a');
        b.press ('b');
        b.release (firstUpFirst ? 'a' : 'b');
        const std::pair<juce::String, bool> firstRelease { firstUpFirst ? juce::String ("playBtn") : juce::String ("stopBtn"), false };
        // After the first key goes up there is one release, for that key's command; the other key
        // is still down and must not be released with it.
        EXPECT_EQ (b.sent, (Sent { { "playBtn", true }, { "stopBtn", true }, firstRelease }));
        b.release (firstUpFirst ? 'b' : 'a');
        // Stops here if a release is missing or doubled, since the next line reads the fourth
        // entry.
        ASSERT_EQ (b.sent.size(), 4u);
        EXPECT_EQ (b.sent[3], (std::pair<juce::String, bool> { firstUpFirst ? "stopBtn" : "playBtn", false }));
        EXPECT_EQ (b.bar.shortcuts().heldShortcut(), 0);
    }
}

TEST (BarShortcuts, FillHeldByALearnedKeyIsReleasedOnceWhenTheKeyGoesUp)
{
    KeyBar b;
    auto& fill = b.processor.getSequencer().fill;
    b.keys().bind ("bar:fill", 'f');
    EXPECT_TRUE (b.press ('f'));
    EXPECT_TRUE (fill.load());
    EXPECT_EQ (b.bar.messageText(), "FILL");

    b.press ('f'); // auto-repeat
    b.bar.releaseKeys();
    EXPECT_TRUE (fill.load()) << "the key is still down";

    b.release ('f');
    EXPECT_FALSE (fill.load());
    // The held mark on the button is kept apart from the sequencer's flag, so the release has to
    // clear both or FILL would stay lit.
    EXPECT_FALSE ((bool) b.bar.commands().commandButton ("fill")->getProperties()[tarvo::ui::BarLook::kHeld]);
    fill.store (true); // FILL held again by the mouse meanwhile
    b.bar.releaseKeys();
    // A bar that still remembered the released key would switch this fill off again.
    EXPECT_TRUE (fill.load()) << "one release per held key";
    EXPECT_TRUE (b.sent.empty()) << "bar commands do not go to the editor";
}

TEST (BarShortcuts, ALearnedKeyPressesAVisibleBarButtonButNotAHiddenOne)
{
    KeyBar b;
    auto& panel = b.processor.getPanel();
    // The case rests on ALL being hidden at this bar's size; if it were visible, the key would be
    // right to press it.
    ASSERT_FALSE (b.bar.commands().commandButton ("all")->isVisible()) << "ALL shows only in the layout with DARK";
    b.keys().bind ("bar:all", 'g');
    b.keys().bind ("bar:rnd", 'h');
    // The key is taken because it is bound, even though the hidden button is not pressed and
    // allTracks stays off.
    EXPECT_TRUE (b.press ('g'));
    EXPECT_FALSE (panel.allTracks.load());
    EXPECT_TRUE (b.press ('h'));
    EXPECT_TRUE (panel.clearMode.load());
    b.release ('h');
    // RND/CLR latches: the press sets clearMode and letting go of the key leaves it on.
    EXPECT_TRUE (panel.clearMode.load()) << "RND/CLR has no release";
}

namespace
{
// Three presets told apart by their tempo, listed in the bar's order; the last
// one in the list is a favourite, so the browse order is list[2], list[0], list[1].
struct BrowseBar : KeyBar
{
    juce::Array<juce::File> list;

    BrowseBar()
    {
        // The folder may hold presets from earlier tests, which would shift the list places used
        // below.
        for (const auto& f : tarvo::PresetLibrary::folder().findChildFiles (juce::File::findFiles, false, "*.xml"))
            f.deleteFile();
        const std::pair<const char*, float> presets[] = { { "Alpha", 101.0f }, { "Beta", 102.0f }, { "Gamma", 103.0f } };
        for (const auto& [name, tempo] : presets)
        {
            // The tempo is set before saving so that it is stored in the preset and later tells
            // which kit was loaded.
            setBpm (tempo);
            processor.getPresetSaving().saveNamed (name);
        }
        // The order is taken from the library and not assumed; the helpers below look the names up
        // by place.
        list = processor.getPresets().presetFiles();
        processor.getPresetSaving().toggleFavourite (list[2]);
        // A tempo that none of the presets has, so a load that did not happen can be recognised.
        setBpm (90.0f);
    }

    // Finds the tempo by name, whatever the order of the list: Beta has index 1, so 101 + 1 = 102.
    float tempoOf (int i)
    {
        const juce::StringArray names { "Alpha", "Beta", "Gamma" };
        return 101.0f + (float) names.indexOf (name (i));
    }
    juce::String name (int i) { return list[i].getFileNameWithoutExtension(); }
    // This is a place in the list, not in the browse order: at the favourite it is 2, although the
    // favourite is browsed first.
    int kitAt() { return processor.getPresetLoading().kitPosition(); }
    int patternAt() { return processor.getPresetLoading().patternPosition(); }
};
} // namespace

TEST (BarShortcuts, ArrowKeysBrowseKitsAndPatternsFavouritesFirstAndWrap)
{
    BrowseBar b;
    ASSERT_EQ (b.list.size(), 3);
    ASSERT_TRUE (tarvo::PresetSaving::isFavourite (b.list[2]));
    const juce::String kitTail = "  -- THE REST IS UNTOUCHED";

    // From list entry 0 (browse place 1) to browse place 2: list entry 1.
    EXPECT_TRUE (b.press (juce::KeyPress::rightKey));
    EXPECT_EQ (b.bar.messageText(), "KIT " + b.name (1).toUpperCase() + kitTail);
    // The tempo belongs to the kit part, so it proves that the kit was really loaded.
    EXPECT_FLOAT_EQ (b.bpm(), b.tempoOf (1));
    EXPECT_EQ (b.kitAt(), 1);
    EXPECT_EQ (b.patternAt(), 0) << "the pattern position stays";

    // Past the end: the favourite comes first.
    EXPECT_TRUE (b.press (juce::KeyPress::rightKey, Mods::ctrlModifier)) << "Ctrl+arrow browses too";
    // From browse place 2 a step forward goes round to place 0, which is list entry 2, and the
    // message marks the wrap.
    EXPECT_EQ (b.bar.messageText(), "KIT " + b.name (2).toUpperCase() + "  (WRAPPED)" + kitTail);
    EXPECT_FLOAT_EQ (b.bpm(), b.tempoOf (2));
    EXPECT_EQ (b.kitAt(), 2);

    EXPECT_TRUE (b.press (juce::KeyPress::leftKey));
    // Backwards from browse place 0 wraps to the last place, list entry 1.
    EXPECT_EQ (b.bar.messageText(), "KIT " + b.name (1).toUpperCase() + "  (WRAPPED)" + kitTail);
    EXPECT_EQ (b.kitAt(), 1);

    const float tempo = b.bpm();
    EXPECT_TRUE (b.press (juce::KeyPress::upKey));
    EXPECT_EQ (b.bar.messageText(), "PATTERN " + b.name (2).toUpperCase() + kitTail) << "from browse place 1 up to the favourite";
    // The pattern position had stayed at list entry 0, browse place 1, while the kits moved, so
    // one step up reaches place 0 without wrapping.
    EXPECT_EQ (b.patternAt(), 2);
    EXPECT_EQ (b.kitAt(), 1);
    EXPECT_FLOAT_EQ (b.bpm(), tempo) << "patterns only: the kit stays";
    EXPECT_TRUE (b.press (juce::KeyPress::downKey));
    EXPECT_EQ (b.bar.messageText(), "PATTERN " + b.name (0).toUpperCase() + kitTail);
    EXPECT_EQ (b.patternAt(), 0);

    for (const int mods : { (int) Mods::shiftModifier, (int) Mods::altModifier,
                            Mods::ctrlModifier | Mods::shiftModifier })
        EXPECT_FALSE (b.press (juce::KeyPress::rightKey, mods)) << mods;
    // None of the refused combinations moved the kit, so the bar left them alone instead of
    // browsing and then passing them on.
    EXPECT_EQ (b.kitAt(), 1);
}

// Beta fails; the browse order is Gamma, Alpha, Beta. The press that meets it names it and
// why, and loads nothing; the next press in that direction goes past it.
TEST (BarShortcuts, ABrowseStepsPastAPresetThatFailsAndSaysWhichFileAndWhy)
{
    struct Case
    {
        int key;
        int from; // list place of the part's browse position
        const char* text;
        const char* why;
        const char* beyond; // what the next press loads, and whether it wraps
        bool wrapped;
    };
    // Right from list entry 0 (browse place 1) meets Beta at place 2, then wraps to Gamma at place
    // 0. Left from entry 2 (place 0) wraps onto Beta, and the next press reaches Alpha at place 1
    // without wrapping. Down and up do the same for patterns.
    const Case cases[] = {
        { juce::KeyPress::rightKey, 0, "<TARVO", "NOT XML", "KIT GAMMA", true },
        { juce::KeyPress::leftKey, 2, "<OTHER/>", "NOT A PRESET", "KIT ALPHA", false },
        { juce::KeyPress::downKey, 0, "<OTHER/>", "NOT A PRESET", "PATTERN GAMMA", true },
        { juce::KeyPress::upKey, 2, "<TARVO", "NOT XML", "PATTERN ALPHA", false },
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.beyond);
        BrowseBar b;
        // "<TARVO" is never closed and does not parse; "<OTHER/>" is valid XML with a different
        // root element. The two give different reasons in the message.
        ASSERT_TRUE (b.list[1].replaceWithText (c.text));
        // Both parts start from the same place, so one number serves the kit keys and the pattern
        // keys alike.
        b.processor.getPresetLoading().setBrowsePositions (c.from, c.from);
        EXPECT_TRUE (b.press (c.key));
        EXPECT_EQ (b.bar.messageText(), juce::String ("LOAD FAILED: BETA -- ") + c.why);
        // Still the tempo set before browsing: the failed file changed nothing.
        EXPECT_FLOAT_EQ (b.bpm(), 90.0f);
        EXPECT_EQ (c.key == juce::KeyPress::leftKey || c.key == juce::KeyPress::rightKey ? b.kitAt() : b.patternAt(), 1)
            << "the position is past the preset that failed";

        EXPECT_TRUE (b.press (c.key));
        EXPECT_EQ (b.bar.messageText(),
                   juce::String (c.beyond) + (c.wrapped ? "  (WRAPPED)" : "") + "  -- THE REST IS UNTOUCHED");
    }

    BrowseBar b;
    // The files go after the bar was built and nothing tells it so; the message shows that the
    // folder is read again on the key press.
    for (const auto& f : b.list)
        f.deleteFile();
    EXPECT_TRUE (b.press (juce::KeyPress::downKey));
    EXPECT_EQ (b.bar.messageText(), "NO PRESETS");
}

TEST (BarShortcuts, TheEditorsKeyRoadReachesTheBar)
{
    tarvo::test::EditorRig rig;
    auto& bar = rig.editor->getTopBar();
    auto& keys = rig.processor.getMidiLearn().shortcutKeys();
    const int kF6 = juce::KeyPress::F6Key;
    juce::Array<int> held;
    // The bar and the editor are given the same list of held keys, so they agree on when F6 goes
    // up.
    bar.shortcuts().setKeyIsDown ([&] (int code) { return held.contains (code); });
    tarvo::test::fakeKeys (*rig.editor, held);

    keys.armLearning ("bar:fill", "FILL");
    // Enters through the editor's keyPressed instead of handleShortcut; the undo message shows
    // that the key came through to the bar.
    EXPECT_TRUE (rig.editor->keyPressed (key ('z', Mods::ctrlModifier)));
    EXPECT_EQ (bar.messageText(), "NOTHING TO UNDO");
    EXPECT_EQ (keys.armedCommand(), "bar:fill");
    EXPECT_TRUE (rig.editor->keyPressed (key (kF6)));
    EXPECT_EQ (keys.keyOf ("bar:fill"), kF6);

    auto& fill = rig.processor.getSequencer().fill;
    held.add (kF6);
    EXPECT_TRUE (rig.editor->keyPressed (key (kF6)));
    EXPECT_TRUE (fill.load());
    // Some key changed while F6 is still in the list, so FILL has to stay on.
    rig.editor->keyStateChanged (true);
    EXPECT_TRUE (fill.load());
    // Emptied before the call, because the editor's key state change makes the bar look for keys
    // that have gone up.
    held.clear();
    rig.editor->keyStateChanged (false);
    EXPECT_FALSE (fill.load());
}
