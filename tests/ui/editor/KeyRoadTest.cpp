// The key road: the computer-keyboard piano, pad keys, modifiers, Escape,
// the learn and reload keys, Backspace, the song window's row keys, the Ctrl
// shortcuts and keys typed into a label's editor. Key reads are faked: the key
// road asks a set of held key codes.
#include "EditorTestAccess.h"
#include "editing/ComputerKeys.h"
#include "ui/bar/BarLearnMenu.h"
#include "ui/editor/PanelControls.h"
#include "ui/editor/SkinEditor.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

using tarvo::test::EditorRig;
using tarvo::ui::panel::EditorTestAccess;
using tarvo::ui::panel::SkinEditor;

namespace
{
// An editor whose key reads come from `held`; press and release change it and
// report the change as the framework would.
struct KeyRig : EditorRig
{
    juce::Array<int> held;
    juce::ModifierKeys modifiers;

    KeyRig() { tarvo::test::fakeKeys (*editor, held, modifiers); }

    bool press (int code)
    {
        held.addIfNotAlreadyThere (code);
        return editor->keyStateChanged (true);
    }
    bool release (int code)
    {
        held.removeFirstMatchingValue (code);
        return editor->keyStateChanged (false);
    }
    void tap (int code)
    {
        press (code);
        release (code);
    }
    // The notes the piano queued, as (note, velocity 0..127), oldest first.
    std::vector<std::pair<int, int>> notes()
    {
        std::vector<std::pair<int, int>> out;
        processor.getLive().drainKeyboardNotes (
            [&out] (int note, float velocity) { out.emplace_back (note, juce::roundToInt (velocity * 127.0f)); });
        return out;
    }
    bool key (int code, juce::ModifierKeys m = {}, juce::juce_wchar c = 0)
    {
        return editor->keyPressed (juce::KeyPress (code, m, c));
    }
};

const auto kCommand = juce::ModifierKeys (juce::ModifierKeys::commandModifier);
const auto kShift = juce::ModifierKeys (juce::ModifierKeys::shiftModifier);
const auto kCtrl = juce::ModifierKeys (juce::ModifierKeys::ctrlModifier);
const auto kAlt = juce::ModifierKeys (juce::ModifierKeys::altModifier);

int lastPianoNote (SkinEditor& e) { return e.parts().inputs().keyRoad().piano().lastNote(); }
std::uint32_t pianoKeysHeld (SkinEditor& e) { return e.parts().inputs().keyRoad().piano().keysHeld(); }
} // namespace

TEST (KeyRoad, PianoPlaysFromMiddleCAndTheOctaveKeysMoveIt)
{
    KeyRig rig;
    rig.processor.getMidiInput().keyMode.store (true);
    auto& e = *rig.editor;

    EXPECT_TRUE (rig.press ('Q'));
    EXPECT_EQ (lastPianoNote (e), 60);
    EXPECT_EQ (pianoKeysHeld (e), 1u);
    EXPECT_FALSE (rig.release ('Q'));
    EXPECT_EQ (lastPianoNote (e), -1) << "no piano key held";
    EXPECT_TRUE (rig.press ('W'));
    EXPECT_EQ (e.messageText(), "KEY MODE: OCTAVE -1");
    rig.release ('W');
    rig.tap ('Q');
    EXPECT_EQ (rig.notes(), (std::vector<std::pair<int, int>> { { 60, 100 }, { 48, 100 } }));

    rig.press ('K'); // semitone 12
    rig.press ('Z'); // semitone 1, while K stays held
    EXPECT_EQ (lastPianoNote (e), 49);
    EXPECT_EQ (pianoKeysHeld (e), (1u << 7) | (1u << 10));
    EXPECT_EQ (rig.notes(), (std::vector<std::pair<int, int>> { { 60, 100 }, { 49, 100 } }));
}

TEST (KeyRoad, OctaveKeysStayWithinTwoOctaves)
{
    struct Case
    {
        const char* name;
        std::vector<std::vector<int>> presses; // keys pressed together, then released
        const char* message;
        int noteOfQ;
    };
    const Case cases[] = {
        { "six X", { { 'X' }, { 'X' }, { 'X' }, { 'X' }, { 'X' }, { 'X' } }, "KEY MODE: OCTAVE +2", 84 },
        { "three W", { { 'W' }, { 'W' }, { 'W' } }, "KEY MODE: OCTAVE -2", 36 },
        { "X then W", { { 'X' }, { 'W' } }, "KEY MODE: OCTAVE +0", 60 },
        { "W and X together: X wins", { { 'W', 'X' } }, "KEY MODE: OCTAVE +1", 72 },
    };
    for (const auto& c : cases)
    {
        KeyRig rig;
        rig.processor.getMidiInput().keyMode.store (true);
        for (const auto& keys : c.presses)
        {
            for (int k : keys)
                rig.held.add (k);
            rig.editor->keyStateChanged (true);
            rig.held.clear();
            rig.editor->keyStateChanged (false);
        }
        EXPECT_EQ (rig.editor->messageText(), c.message) << c.name;
        rig.press ('Q');
        EXPECT_EQ (lastPianoNote (*rig.editor), c.noteOfQ) << c.name;
    }
}

TEST (KeyRoad, AFullNoteRingDropsTheNote)
{
    KeyRig rig;
    rig.processor.getMidiInput().keyMode.store (true);
    for (int i = 0; i < 40; ++i)
        rig.tap ('S');
    const auto notes = rig.notes();
    EXPECT_EQ (notes.size(), (size_t) tarvo::LiveRequests::kNoteRing);
    rig.tap ('S');
    EXPECT_EQ (rig.notes().size(), 1u) << "room again once the audio side read the ring";
}

TEST (KeyRoad, PadKeysSelectTheFirstTrackAndSoundTheSelectedOne)
{
    KeyRig rig;
    auto& live = rig.processor.getLive();
    live.selectedTrack.store (0);
    live.takeTriggers (tarvo::LiveRequests::Source::editor);

    rig.held.addArray ({ 'D', 'G' }); // tracks 3 and 5, down together
    EXPECT_TRUE (rig.editor->keyStateChanged (true));
    EXPECT_EQ (live.selectedTrack.load(), 2);
    EXPECT_EQ (live.takeTriggers (tarvo::LiveRequests::Source::editor), 0u) << "a newly selected track does not sound";
    EXPECT_FALSE (rig.release ('D')) << "G was seen with D: it selects nothing";
    EXPECT_EQ (live.selectedTrack.load(), 2);
    rig.release ('G');

    EXPECT_TRUE (rig.press ('D'));
    EXPECT_EQ (live.takeTriggers (tarvo::LiveRequests::Source::editor), 1u << 2) << "the selected track's key sounds it";
    EXPECT_FALSE (rig.press ('W')) << "not a pad key";
}

TEST (KeyRoad, PadKeysToggleMutesInTheMuteWindow)
{
    KeyRig rig;
    EditorTestAccess::setMuteWindow (*rig.editor, true);
    const auto* mute = rig.processor.getParameterTree().getRawParameterValue (tarvo::ParamIds::mute (1));

    EXPECT_TRUE (rig.press ('S'));
    EXPECT_GT (mute->load(), 0.5f);
    EXPECT_EQ (rig.editor->messageText(), "SD MUTED");
    EXPECT_FALSE (rig.press ('W'));
    rig.release ('S');
    EXPECT_TRUE (rig.press ('S'));
    EXPECT_LT (mute->load(), 0.5f);
    EXPECT_EQ (rig.editor->messageText(), "SD ON");
    EXPECT_EQ (rig.processor.getLive().selectedTrack.load(), 0) << "the mute window selects no track";
}

// What a key did: the track selected, the tracks sounded, the mutes on, the notes queued and the message.
juce::String keyOutcome (KeyRig& rig)
{
    auto& live = rig.processor.getLive();
    juce::String mutes;
    for (int t = 0; t < 16; ++t)
        mutes << (rig.processor.getParameterTree().getRawParameterValue (tarvo::ParamIds::mute (t))->load() > 0.5f ? "M" : "-");
    return "track " + juce::String (live.selectedTrack.load()) + ", sounded "
           + juce::String ((int) live.takeTriggers (tarvo::LiveRequests::Source::editor)) + ", mutes " + mutes + ", notes "
           + juce::String ((int) rig.notes().size()) + ", message '" + rig.editor->messageText() + "'";
}

TEST (KeyRoad, KeysDownWithCtrlOrAltAreShortcutsNotPadsOrNotes)
{
    struct Case
    {
        const char* name;
        bool keyMode, muteWindow;
        juce::ModifierKeys modifier;
        int code; // Z: track 10's pad key and a black piano key; X: the octave-up key
    };
    const Case cases[] = {
        { "Ctrl+Z on the pads", false, false, kCtrl, 'Z' },     { "Alt+Z on the pads", false, false, kAlt, 'Z' },
        { "Ctrl+Z in the mute window", false, true, kCtrl, 'Z' }, { "Alt+Z in the mute window", false, true, kAlt, 'Z' },
        { "Ctrl+Z in key mode", true, false, kCtrl, 'Z' },      { "Ctrl+X in key mode", true, false, kCtrl, 'X' },
        { "Alt+X in key mode", true, false, kAlt, 'X' },
    };
    for (const auto& c : cases)
    {
        KeyRig rig;
        rig.processor.getMidiInput().keyMode.store (c.keyMode);
        EditorTestAccess::setMuteWindow (*rig.editor, c.muteWindow);
        rig.processor.getLive().selectedTrack.store (0);
        const auto before = keyOutcome (rig);

        rig.modifiers = c.modifier;
        rig.editor->keyStateChanged (true); // the modifier itself
        EXPECT_FALSE (rig.press (c.code)) << c.name;
        EXPECT_EQ (keyOutcome (rig), before) << c.name;
        rig.modifiers = {};
        EXPECT_FALSE (rig.editor->keyStateChanged (false)) << c.name << ": the modifier let go before the key";
        EXPECT_EQ (keyOutcome (rig), before) << c.name;
        rig.release (c.code);

        EXPECT_TRUE (rig.press (c.code)) << c.name << ": alone the key plays again";
        EXPECT_NE (keyOutcome (rig), before) << c.name;
    }
}

TEST (KeyRoad, ShiftHoldsFunctionAndItsReleaseAppliesPreparedMutes)
{
    KeyRig rig;
    auto& e = *rig.editor;
    e.modifierKeysChanged (kShift);
    EXPECT_TRUE (e.parts().presses().functionLatch());
    e.parts().presses().setPreparedMutes (0x0005);
    e.modifierKeysChanged (kShift); // no change of shift: nothing
    EXPECT_EQ (e.parts().presses().preparedMutes(), 0x0005);
    e.modifierKeysChanged ({});
    EXPECT_FALSE (e.parts().presses().functionLatch());
    EXPECT_EQ (e.parts().presses().preparedMutes(), 0) << "applied at the release";

    e.modifierKeysChanged (kCommand);
    EXPECT_TRUE (e.parts().presses().commandHeld());
    EXPECT_FALSE (e.parts().presses().functionLatch()) << "command is not shift";
    e.modifierKeysChanged ({});
    EXPECT_FALSE (e.parts().presses().commandHeld());
}

TEST (KeyRoad, FocusLossDropsModifiersAndLatches)
{
    KeyRig rig;
    auto& e = *rig.editor;
    e.modifierKeysChanged (juce::ModifierKeys (juce::ModifierKeys::shiftModifier | juce::ModifierKeys::commandModifier));
    e.parts().presses().setAccentArmed (true);
    e.parts().presses().setSwingArmed (true);
    e.parts().presses().setSlideArmed (true);
    e.focusLost (juce::Component::focusChangedByMouseClick);
    EXPECT_FALSE (e.parts().presses().functionLatch());
    EXPECT_FALSE (e.parts().presses().commandHeld());
    EXPECT_FALSE (e.parts().presses().accentArmed() || e.parts().presses().swingArmed() || e.parts().presses().slideArmed());
    e.modifierKeysChanged (kShift);
    EXPECT_TRUE (e.parts().presses().functionLatch()) << "shift is seen again as a change";
}

TEST (KeyRoad, EscapeLeavesLearnModeThenClosesOrDrops)
{
    KeyRig rig;
    auto& e = *rig.editor;
    auto& learn = rig.processor.getMidiLearn();
    EditorTestAccess access { e };

    EXPECT_TRUE (rig.key ('l', kCommand, 'l'));
    EXPECT_TRUE (learn.learnMode());
    EXPECT_EQ (e.messageText(), "MIDI LEARN");
    access.press().setSelectionActive (true);
    access.press().setSelectedSteps (0x0003);
    access.press().setHeldPad (1);

    EXPECT_TRUE (rig.key (juce::KeyPress::escapeKey));
    EXPECT_FALSE (learn.learnMode());
    EXPECT_EQ (e.messageText(), "LEARN OFF");
    EXPECT_TRUE (access.press().selectionActive()) << "the first Escape only left learn mode";

    EXPECT_TRUE (rig.key (juce::KeyPress::escapeKey));
    EXPECT_FALSE (access.press().selectionActive());
    EXPECT_EQ (access.press().selectedSteps(), 0);
    EXPECT_EQ (access.press().heldPad(), -1);
    EXPECT_EQ (e.messageText(), "STEP RELEASED");
    EXPECT_EQ (e.messageTicksLeft(), 40);
    EXPECT_FALSE (rig.key (juce::KeyPress::escapeKey)) << "nothing left to drop";

    e.getProjectWindow().open();
    EXPECT_TRUE (rig.key (juce::KeyPress::escapeKey));
    EXPECT_FALSE (e.getProjectWindow().isVisible());
}

TEST (KeyRoad, ReloadKeyIsLearnedThenReloads)
{
    KeyRig rig;
    auto& input = rig.processor.getMidiInput();
    input.learnFlags.store (2);
    EXPECT_TRUE (rig.key ('R', {}, 'r'));
    EXPECT_EQ (rig.processor.getMidiLearn().reloadKey.load(), 'R');
    EXPECT_EQ (input.learnFlags.load(), 0);
    EXPECT_EQ (rig.editor->messageText(), "RELOAD = KEY R");
    EXPECT_TRUE (rig.key ('R', {}, 'r')) << "the reload key is taken";
    EXPECT_FALSE (rig.key ('R', kCommand, 'r')) << "not with the command key";
}

TEST (KeyRoad, BackspaceGoesBackToStepsOrClearsLocksWithShift)
{
    KeyRig rig;
    EditorTestAccess access { *rig.editor };
    access.windows().setKitOpen (true);
    EditorTestAccess::setFunction (*rig.editor, true);
    EXPECT_TRUE (rig.key (juce::KeyPress::backspaceKey));
    EXPECT_FALSE (rig.editor->parts().presses().functionLatch()) << "FUNCTION + Backspace clears locks";
    EXPECT_TRUE (access.windows().kitOpen());
    EXPECT_TRUE (rig.key (juce::KeyPress::deleteKey, kShift));
    EXPECT_TRUE (access.windows().kitOpen());

    EXPECT_TRUE (rig.key (juce::KeyPress::backspaceKey));
    EXPECT_FALSE (access.windows().kitOpen()) << "back to the steps";
    access.windows().setKitOpen (true);
    rig.editor->getProjectWindow().open();
    EXPECT_FALSE (rig.key (juce::KeyPress::backspaceKey));
    EXPECT_TRUE (access.windows().kitOpen()) << "not behind the project window";
}

TEST (KeyRoad, CommandKeysOfTheSongWindowInsertAndRemoveRows)
{
    KeyRig rig;
    EditorTestAccess access { *rig.editor };
    access.windows().setSongOpen (true);
    const auto count = [&rig] { return rig.processor.getSong().song().count; };
    const int rows = count();

    EXPECT_TRUE (rig.key (juce::KeyPress::returnKey, kCommand));
    EXPECT_EQ (count(), rows + 1);
    EXPECT_EQ (rig.editor->parts().lcd().song().row(), 1) << "the cursor goes below the new row";
    EXPECT_TRUE (rig.key (juce::KeyPress::returnKey, juce::ModifierKeys (kCommand.getRawFlags() | kShift.getRawFlags())));
    EXPECT_EQ (count(), rows + 2);
    EXPECT_EQ (rig.editor->parts().lcd().song().row(), 1) << "with shift it stays";
    EXPECT_TRUE (rig.key (juce::KeyPress::backspaceKey, kCommand));
    EXPECT_EQ (count(), rows + 1);
    EXPECT_FALSE (rig.editor->messageText().isEmpty());

    access.windows().setSongOpen (false);
    rig.key (juce::KeyPress::returnKey, kCommand); // without the window it is ENTER
    EXPECT_EQ (count(), rows + 1) << "without the window the row keys insert nothing";
}

TEST (KeyRoad, SpaceIsTheTransportOnlyInTheStandaloneApplication)
{
    {
        KeyRig rig;
        EXPECT_FALSE (rig.key (juce::KeyPress::spaceKey));
        EXPECT_FALSE (rig.processor.getSequencer().runRequest.load());
    }
    juce::AudioProcessor::setTypeOfNextNewPlugin (juce::AudioProcessor::wrapperType_Standalone);
    KeyRig rig;
    juce::AudioProcessor::setTypeOfNextNewPlugin (juce::AudioProcessor::wrapperType_Undefined);
    auto& run = rig.processor.getSequencer().runRequest;
    EXPECT_TRUE (rig.key (juce::KeyPress::spaceKey));
    EXPECT_TRUE (run.load());
    EXPECT_TRUE (rig.key (juce::KeyPress::spaceKey));
    EXPECT_FALSE (run.load());
}

TEST (KeyRoad, PointerShortcutsAreTakenWithTheCommandKey)
{
    KeyRig rig;
    for (const char c : { 'c', 'v', 'x' })
        EXPECT_TRUE (rig.key (juce::CharacterFunctions::toUpperCase ((juce::juce_wchar) c), kCommand, c)) << c;
    EXPECT_FALSE (rig.key ('B', kCommand, 'b'));
}

TEST (KeyRoad, ArrowsOnTheProjectWindowsPagesStayThere)
{
    using tarvo::ui::project::Page;
    for (const auto page : { Page::song, Page::samples, Page::shortcuts, Page::midi })
    {
        KeyRig rig;
        auto& window = rig.editor->getProjectWindow();
        window.open();
        window.showPage (page);
        const auto preset = rig.processor.getPresets().currentPreset();
        const int track = rig.processor.getLive().selectedTrack.load();
        for (const int code : { juce::KeyPress::leftKey, juce::KeyPress::rightKey })
            EXPECT_TRUE (rig.key (code)) << "the window takes the arrow on page " << (int) page;
        EXPECT_EQ (rig.processor.getPresets().currentPreset(), preset) << "no preset browsing";
        EXPECT_EQ (rig.processor.getLive().selectedTrack.load(), track) << "nor a track change";
        EXPECT_TRUE (window.isVisible());
    }
}

namespace
{
// An editor whose keys come as Linux delivers them.
struct LinuxRig : EditorRig
{
    tarvo::test::LinuxKeys keys { *editor, editor->getTopBar() };
};

const auto kShiftCtrl = juce::ModifierKeys (juce::ModifierKeys::ctrlModifier | juce::ModifierKeys::shiftModifier);
} // namespace

// Every advertised Ctrl shortcut, pressed as Linux delivers it: with Ctrl held the text
// character is a control code, and only the key code names the letter (in lower case
// without shift; some systems give the upper case).
TEST (KeyRoad, AdvertisedShortcutsWorkAsLinuxDeliversThem)
{
    struct Case
    {
        const char* name;
        const char* pointedAt;
        int code;
        juce::ModifierKeys modifiers;
        juce::juce_wchar character;
        const char* message;
    };
    const Case cases[] = {
        { "Ctrl+C on a step pad", "step1", 'c', kCtrl, 0x03, "STEP 1 COPIED" },
        { "Ctrl+C with an upper-case code", "step1", 'C', kCtrl, 0x03, "STEP 1 COPIED" },
        { "Ctrl+V on a step pad", "step1", 'v', kCtrl, 0x16, "STEP 1 PASTED" },
        { "Ctrl+X on a step pad", "step1", 'x', kCtrl, 0x18, "STEP 1 CLEARED" },
        { "Ctrl+C on a track cell", "slot1", 'c', kCtrl, 0x03, "TRACK 1 COPIED" },
        { "Ctrl+C on a page LED", "barLed1", 'c', kCtrl, 0x03, "PAGE 1 COPIED" },
        { "Ctrl+L", "step1", 'l', kCtrl, 0x0c, "MIDI LEARN" },
        { "Ctrl+L again", "step1", 'l', kCtrl, 0x0c, "LEARN OFF" },
        { "Ctrl+Z", "step1", 'z', kCtrl, 0x1a, "NOTHING TO UNDO" },
        { "Shift+Ctrl+Z", "step1", 'Z', kShiftCtrl, 0x1a, "NOTHING TO REDO" },
        { "Ctrl+S", "step1", 's', kCtrl, 0x13, "SAVED: KEYS" },
    };
    LinuxRig rig;
    auto& e = *rig.editor;
    rig.processor.getLive().selectedTrack.store (0);
    rig.processor.getPatterns().current().tracks[0].steps[0].trig = 1;
    ASSERT_TRUE (juce::File (rig.processor.getPresetSaving().saveNamed ("Keys")).existsAsFile());
    for (const auto& c : cases)
    {
        rig.keys.pointer = e.fromPanel (tarvo::ui::p2::find (c.pointedAt)->bounds().toFloat().getCentre());
        EditorTestAccess::showMessage (e, "", 0);
        EXPECT_TRUE (rig.keys.tap (c.code, c.modifiers, c.character)) << c.name;
        EXPECT_EQ (e.messageText(), juce::String (c.message)) << c.name;
    }
}

// RENAME... opens the preset field's editor from a menu; until the window has the
// keyboard focus back, what is typed reaches the panel. It goes on into the field, and
// the pad keys among the letters select nothing.
TEST (KeyRoad, KeysTypedBeforeTheRenameFieldHasTheFocusGoIntoIt)
{
    LinuxRig rig;
    rig.processor.getPresets().setCurrentPreset (juce::File (rig.processor.getPresetSaving().saveNamed ("Kit")));
    auto& browsing = rig.editor->getTopBar().presetBrowsing();
    const auto entries = browsing.presetMenuEntries();
    const auto rename = std::find_if (entries.begin(), entries.end(),
                                      [] (const auto& e) { return e.kind == tarvo::ui::PresetMenuEntry::rename; });
    ASSERT_NE (rename, entries.end());
    browsing.applyPresetMenuResult (entries, (int) (rename - entries.begin()) + 1);
    auto& field = rig.editor->getTopBar().labels().presetField();
    ASSERT_TRUE (field.isBeingEdited());
    rig.processor.getLive().selectedTrack.store (0);

    for (const char c : std::string ("beat two"))
        rig.keys.type (c);
    ASSERT_NE (field.getCurrentTextEditor(), nullptr);
    EXPECT_EQ (field.getCurrentTextEditor()->getText(), "beat two");
    EXPECT_EQ (rig.processor.getLive().selectedTrack.load(), 0) << "E, A and T are pad keys";
    field.hideEditor (true);
    EXPECT_FALSE (rig.keys.type ('b')) << "closed: the key goes its own way";
}

namespace
{
// An editor whose keys come as Linux delivers them from a keyboard map.
struct MappedRig : EditorRig
{
    tarvo::test::LinuxKeys keys;
    explicit MappedRig (tarvo::test::KeyMap map) : keys (*editor, editor->getTopBar(), std::move (map)) {}
};

bool trackMuted (TarvoAudioProcessor& p, int track)
{
    return p.getParameterTree().getRawParameterValue (tarvo::ParamIds::mute (track))->load() > 0.5f;
}
} // namespace

// A pad key on a letter outside ASCII, as "MidiLearn.xml" gives it (key3="233": é on the
// AZERTY top row), selects and sounds its track and toggles its mute. X11 lists é under its
// own number, never É, and with shift the key, typing 2, is down all the same; it lists й
// and α only under their legacy symbols (0x6ca, 0x7e1), never under the characters' numbers.
TEST (KeyRoad, APadKeyOnALetterOutsideAsciiPlaysOnItsMap)
{
    struct Case
    {
        const char* name;
        tarvo::test::KeyMap map;
        int letter;
        const char* stored;
    };
    const Case cases[] = { { "French e acute", tarvo::test::kFrenchMap, 0xe9, "233" },
                           { "Russian short i", tarvo::test::kRussianMap, 0x439, "1081" },
                           { "Greek alpha", tarvo::test::kGreekMap, 0x3b1, "945" } };
    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.name);
        MappedRig rig (c.map);
        auto& learn = rig.processor.getMidiLearn();
        ASSERT_TRUE (learn.file().getParentDirectory().createDirectory().wasOk());
        ASSERT_TRUE (learn.file().replaceWithText ("<?xml version=\"1.0\" encoding=\"UTF-8\"?>\r\n<MIDILEARN key3=\""
                                                   + juce::String (c.stored) + "\"/>\r\n"));
        ASSERT_TRUE (learn.loadFile());
        EXPECT_EQ (learn.padKey (3), c.letter) << "kept as stored";
        auto& live = rig.processor.getLive();
        live.selectedTrack.store (0);
        live.takeTriggers (tarvo::LiveRequests::Source::editor);

        rig.keys.typeOn (c.letter);
        EXPECT_EQ (live.selectedTrack.load(), 3) << "the key selects MT";
        rig.keys.typeOn (c.letter);
        EXPECT_EQ (live.takeTriggers (tarvo::LiveRequests::Source::editor), 1u << 3) << "and sounds it once selected";
        rig.keys.typeOn (c.letter, kShift);
        EXPECT_EQ (live.takeTriggers (tarvo::LiveRequests::Source::editor), 1u << 3) << "with shift too";

        EditorTestAccess::setMuteWindow (*rig.editor, true);
        rig.keys.typeOn (c.letter);
        EXPECT_TRUE (trackMuted (rig.processor, 3));
        EXPECT_EQ (rig.editor->messageText(), "MT MUTED");
    }
}

// FILL learned on a letter outside ASCII is held while its key is down, with or without
// shift, through other keys going down and up, and ends when the key goes up.
TEST (KeyRoad, FillLearnedOnALetterOutsideAsciiHoldsUntilItsKeyGoesUp)
{
    struct Case
    {
        const char* name;
        tarvo::test::KeyMap map;
        int letter, other; // the key's small letter and another key of the map
        juce::ModifierKeys held;
    };
    const Case cases[] = { { "Greek alpha", tarvo::test::kGreekMap, 0x3b1, 0x3c3, {} },
                           { "Greek alpha with shift", tarvo::test::kGreekMap, 0x3b1, 0x3c3, kShift },
                           { "Russian short i", tarvo::test::kRussianMap, 0x439, 0x444, {} },
                           { "French e acute", tarvo::test::kFrenchMap, 0xe9, 0xe8, {} } };
    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.name);
        MappedRig rig (c.map);
        auto& keys = rig.processor.getMidiLearn().shortcutKeys();
        keys.armLearning ("bar:fill", "FILL");
        rig.keys.typeOn (c.letter);
        ASSERT_TRUE (tarvo::sameKey (keys.keyOf ("bar:fill"), c.letter));

        auto& fill = rig.processor.getSequencer().fill;
        const auto key = rig.keys.keyOf (c.letter);
        const int code = c.held.isShiftDown() ? key.shifted : key.plain;
        EXPECT_TRUE (rig.keys.press (code, c.held, (juce::juce_wchar) code));
        EXPECT_TRUE (fill.load());
        rig.keys.typeOn (c.other, c.held);
        EXPECT_TRUE (fill.load()) << "the key is still down";
        rig.keys.release (code);
        EXPECT_FALSE (fill.load()) << "the key went up";
    }
}

// Letters of every alphabet are one key whatever the shift state: a key learned for GLOBAL
// runs it with and without shift (Linux delivers the capital with shift).
TEST (KeyRoad, ALearnedLetterRunsWithAndWithoutShiftInEveryAlphabet)
{
    struct Case
    {
        const char* name;
        tarvo::test::KeyMap map;
        int letter; // the key's small letter
    };
    const Case cases[] = { { "Russian short i", tarvo::test::kRussianMap, 0x439 },
                           { "Greek alpha", tarvo::test::kGreekMap, 0x3b1 },
                           { "Latin b", {}, 'b' } };
    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.name);
        MappedRig rig (c.map);
        auto& song = rig.processor.getSong();
        tarvo::ui::BarLearnMenu::apply (rig.processor.getMidiLearn(), tarvo::ui::BarLearnMenu::kLearnKey, "globalBtn", "GLOBAL");
        EXPECT_TRUE (rig.keys.typeOn (c.letter));
        EXPECT_TRUE (rig.editor->getTopBar().messageText().startsWith ("GLOBAL: KEY ")) << rig.editor->getTopBar().messageText();
        EXPECT_FALSE (song.songMode());

        EXPECT_TRUE (rig.keys.typeOn (c.letter, kShift));
        EXPECT_TRUE (song.songMode()) << "GLOBAL toggles song mode";
        EXPECT_TRUE (rig.keys.typeOn (c.letter));
        EXPECT_FALSE (song.songMode());
    }
}

// A key pressed with Shift is not learned: Shift is FUNCTION, so the key would only ever come
// with FUNCTION held and its command would never run. On a French map the digits need Shift
// (Shift+& types 1): learning says so and keeps nothing; learned without Shift, & runs GLOBAL.
TEST (KeyRoad, AKeyPressedWithShiftIsNotLearned)
{
    struct Case
    {
        const char* name;
        tarvo::test::KeyMap map;
        int key; // what the key types without shift
        const char* learned;
    };
    const Case cases[] = { { "French & (1 with shift)", tarvo::test::kFrenchMap, '&', "GLOBAL: KEY &" },
                           { "French e grave (7 with shift)", tarvo::test::kFrenchMap, 0xe8, "GLOBAL: KEY È" },
                           { "Russian short i", tarvo::test::kRussianMap, 0x439, "GLOBAL: KEY Й" },
                           { "Latin b", {}, 'b', "GLOBAL: KEY B" } };
    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.name);
        MappedRig rig (c.map);
        auto& learn = rig.processor.getMidiLearn();
        auto& bar = rig.editor->getTopBar();
        auto& song = rig.processor.getSong();
        learn.shortcutKeys().forgetAll(); // the file the case before wrote
        tarvo::ui::BarLearnMenu::apply (learn, tarvo::ui::BarLearnMenu::kLearnKey, "globalBtn", "GLOBAL");
        EXPECT_TRUE (rig.keys.typeOn (c.key, kShift));
        EXPECT_EQ (bar.messageText(), "SHIFT IS FUNCTION -- NO KEY LEARNED");
        EXPECT_EQ (learn.shortcutKeys().keyOf ("globalBtn"), 0) << "nothing learned";
        EXPECT_TRUE (learn.shortcutKeys().armedCommand().isEmpty()) << "the learning ended";

        tarvo::ui::BarLearnMenu::apply (learn, tarvo::ui::BarLearnMenu::kLearnKey, "globalBtn", "GLOBAL");
        EXPECT_TRUE (rig.keys.typeOn (c.key));
        EXPECT_EQ (bar.messageText(), juce::String::fromUTF8 (c.learned));
        EXPECT_FALSE (song.songMode());
        EXPECT_TRUE (rig.keys.typeOn (c.key));
        EXPECT_TRUE (song.songMode()) << "the key runs GLOBAL as learned";
    }
}

// The reload key is learned as other keys are: pressed with Shift it is refused; it is
// named on the LCD by the character it types.
TEST (KeyRoad, TheReloadKeyIsLearnedWithoutShiftAndNamedAsTyped)
{
    MappedRig rig (tarvo::test::kFrenchMap);
    auto& e = *rig.editor;
    auto& learn = rig.processor.getMidiLearn();
    e.parts().inputs().menus().reload().apply (3);
    ASSERT_EQ (e.messageText(), "RELOAD: PRESS A KEY");
    EXPECT_TRUE (rig.keys.typeOn ('&', kShift));
    EXPECT_EQ (e.messageText(), "SHIFT IS FUNCTION -- NO KEY LEARNED");
    EXPECT_EQ (learn.reloadKey.load(), 0);

    e.parts().inputs().menus().reload().apply (3);
    EXPECT_TRUE (rig.keys.typeOn (0xe8));
    EXPECT_EQ (e.messageText(), juce::String::fromUTF8 ("RELOAD = KEY È"));
    EXPECT_TRUE (tarvo::sameKey (learn.reloadKey.load(), 0xe8));
}

// Two keys whose letters share a capital are two keys: a pad key on Greek σ does not answer
// ς (both type Σ with shift), nor one on Turkish ı answer i, nor the pad key I answer ı (whose
// capital is I). Each answers its own key, with and without shift.
TEST (KeyRoad, TwoKeysThatShareACapitalAreTwoKeys)
{
    struct Case
    {
        const char* name;
        tarvo::test::KeyMap map;
        int pad, own, other; // the pad key as stored, its key's letter and the other key's
    };
    const Case cases[] = { { "Greek sigma", tarvo::test::kGreekMap, 0x3c3, 0x3c3, 0x3c2 },
                           { "Greek sigma stored as its capital", tarvo::test::kGreekMap, 0x3a3, 0x3c3, 0x3c2 },
                           { "Greek final sigma", tarvo::test::kGreekMap, 0x3c2, 0x3c2, 0x3c3 },
                           { "Turkish I", tarvo::test::kTurkishMap, 'I', 'i', 0x131 },
                           { "Turkish dotless i", tarvo::test::kTurkishMap, 0x131, 0x131, 'i' } };
    for (const auto& c : cases)
        for (const auto mods : { juce::ModifierKeys(), kShift })
        {
            SCOPED_TRACE (juce::String (c.name) + (mods.isShiftDown() ? " with shift" : ""));
            MappedRig rig (c.map);
            auto& learn = rig.processor.getMidiLearn();
            for (int t = 0; t < tarvo::MidiLearn::kTracks; ++t)
                learn.setPadKey (t, 0);
            learn.setPadKey (5, c.pad);
            auto& live = rig.processor.getLive();
            live.takeTriggers (tarvo::LiveRequests::Source::editor);

            rig.keys.typeOn (c.other, mods);
            EXPECT_EQ (live.selectedTrack.load(), 0) << "the other key selects nothing";
            EXPECT_EQ (live.takeTriggers (tarvo::LiveRequests::Source::editor), 0u);
            rig.keys.typeOn (c.own, mods);
            EXPECT_EQ (live.selectedTrack.load(), 5) << "its own key selects the track";
            rig.keys.typeOn (c.other, mods);
            EXPECT_EQ (live.takeTriggers (tarvo::LiveRequests::Source::editor), 0u) << "nor sounds it";
        }
}

// Escape learned as the reload key ("RELOAD = KEY ESCAPE") reloads only while the project
// window is closed: while it shows, Escape closes it and the edit stays.
TEST (KeyRoad, EscapeThatIsTheReloadKeyClosesTheProjectWindowFirst)
{
    MappedRig rig ({});
    auto& e = *rig.editor;
    ASSERT_TRUE (juce::File (rig.processor.getPresetSaving().saveNamed ("Keys")).existsAsFile());
    e.parts().inputs().menus().reload().apply (3);
    ASSERT_EQ (e.messageText(), "RELOAD: PRESS A KEY");
    EXPECT_TRUE (rig.keys.tap (juce::KeyPress::escapeKey, {}, 0x1b));
    EXPECT_EQ (e.messageText(), "RELOAD = KEY ESCAPE");

    const auto* bpm = rig.processor.getParameterTree().getRawParameterValue (tarvo::ParamIds::seqBpm);
    rig.set (tarvo::ParamIds::seqBpm, 133.0f);
    e.getTopBar().getHooks().onProject();
    ASSERT_TRUE (e.getProjectWindow().isVisible());
    EXPECT_TRUE (rig.keys.tap (juce::KeyPress::escapeKey, {}, 0x1b));
    EXPECT_FALSE (e.getProjectWindow().isVisible()) << "Escape closed the window";
    EXPECT_FLOAT_EQ (bpm->load(), 133.0f) << "the edit stays";

    EXPECT_TRUE (rig.keys.tap (juce::KeyPress::escapeKey, {}, 0x1b));
    EXPECT_FLOAT_EQ (bpm->load(), 120.0f) << "with the window closed Escape reloads";
    EXPECT_TRUE (e.getTopBar().messageText().startsWith ("RELOADED: KEYS")) << e.getTopBar().messageText();
}
