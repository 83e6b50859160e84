// What lies under the pointer, against a real processor and its editor: the
// context clicks and the menu each opens (seen through the editor's menu hook,
// so no display is needed), learn clicks, the LCD's zones, the pointer's
// clipboard shortcuts, the sample chooser's answer and machine stepping.
#include "machines/MachineRegistry.h"
#include "ui/editor/CommandLabels.h"
#include "ui/editor/MachineMenu.h"
#include "ui/editor/EditorTestAccess.h"

#include <gtest/gtest.h>

using namespace tarvo;
using tarvo::ui::panel::EditorTestAccess;
using tarvo::ui::panel::SkinEditor;

namespace
{
const auto kLeft = juce::ModifierKeys (juce::ModifierKeys::leftButtonModifier);
const auto kRight = juce::ModifierKeys (juce::ModifierKeys::rightButtonModifier);

// Member order matters here: the references and the access object are built from the rig, so the
// rig must be declared first. The constructor body runs after all members exist and directs the
// editor's menus into the vector, where each test reads what would have been shown.
class ContextClicks : public ::testing::Test
{
protected:
    test::EditorRig rig;
    TarvoAudioProcessor& p = rig.processor;
    SkinEditor& e = *rig.editor;
    EditorTestAccess access { e };
    EditorTestAccess::ContextState state = access.contextState();
    ui::panel::ContextClicks& clicks = e.parts().inputs().clicks();
    std::vector<EditorTestAccess::ShownMenu> menus;

    ContextClicks() { access.catchMenus (menus); }

    // The centre is in unscaled panel coordinates. The result of the lookup is dereferenced
    // unchecked, so the id must be in the panel's table.
    static juce::Point<float> centre (const char* id) { return ui::p2::find (id)->bounds().toFloat().getCentre(); }

    juce::MouseEvent event (juce::Point<float> panel, juce::ModifierKeys mods)
    {
        // Panel coordinates become editor coordinates by scaling first and then adding the panel's
        // offset. With a scale of 2 and an offset of (10, 20), the point (300, 200) lands on (610,
        // 420). Reversing the order would scale the offset too.
        const auto pos = panel * e.panelScale() + e.panelBounds().getPosition().toFloat();
        const auto now = juce::Time::getCurrentTime();
        // Press position equals current position, with one click and no drag, so handlers see a
        // plain single press on the editor itself.
        return { juce::Desktop::getInstance().getMainMouseSource(), pos, mods, 1.0f, 0.0f, 0.0f, 0.0f, 0.0f, &e, &e,
                 now, pos, now, 1, false };
    }

    // The handler gets the point twice: in editor coordinates inside the event, and in panel
    // coordinates as the second argument. Both must come from the same control.
    bool context (const char* id) { return clicks.contextStep (event (centre (id), kRight), centre (id)); }
    int selected() const { return p.getLive().selectedTrack.load(); }
};
} // namespace

TEST_F (ContextClicks, EachControlOpensItsOwnMenu)
{
    struct Case
    {
        const char* id;
        const char* menu; // "" for none
        const char* target;
        ClipKind kind;
        int index;
    };
    // Cells map to tracks through this function, so the expected track is looked up instead of
    // assumed. Cell 2, counted from 0, is the one with the id slot3.
    const int slot3Track = ui::trackForCell (2);
    // Ids count from 1 and indices from 0, so barLed2 expects page 1 and step3 expects step 2.
    // Kind and index are compared for press menus alone; elsewhere none and -1 are fillers.
    const Case kCases[] = {
        { "tempoBtn", "midi", "tempoBtn", ClipKind::none, -1 },
        { "play", "midi", "play", ClipKind::none, -1 },
        { "barLed2", "press", "barLed2", ClipKind::page, 1 },
        { "reloadBtn", "reload", "reloadBtn", ClipKind::none, -1 },
        { "step3", "press", "step3", ClipKind::step, 2 },
        { "slot3", "press", "slot3", ClipKind::track, slot3Track },
        { "stepLed3", "", "", ClipKind::none, -1 },
        { "data2", "", "", ClipKind::none, -1 }, // its knob menu comes with the knob press
    };
    for (const auto& c : kCases)
    {
        SCOPED_TRACE (c.id);
        menus.clear();
        // Each case starts from track 0, so a selection left by an earlier case cannot hide or
        // fake a change.
        p.getLive().selectedTrack.store (0);
        const bool opened = context (c.id);
        EXPECT_EQ (opened, juce::String (c.menu).isNotEmpty());
        // Checks that a handled click opened exactly one menu and an unhandled one opened none. It
        // is an assert because the code below reads the first element.
        ASSERT_EQ (menus.size(), opened ? 1u : 0u);
        // The press menu takes the id; the reload menu leaves it to the next context click.
        EXPECT_EQ (clicks.contextId(), juce::String (c.id) == "reloadBtn" ? "reloadBtn" : "");
        if (! opened)
            continue;
        const auto& t = menus[0].target;
        EXPECT_EQ (t.menu, c.menu);
        EXPECT_EQ (t.id, c.target);
        if (t.menu == "press")
        {
            EXPECT_EQ (t.kind, c.kind);
            EXPECT_EQ (t.index, c.index);
        }
        // A track cell's context click also selects its track; the other controls must leave the
        // selection at 0.
        EXPECT_EQ (selected(), c.kind == ClipKind::track ? slot3Track : 0);
    }

    // While the pads pick patterns a step pad's menu is its pattern's.
    menus.clear();
    p.getPatterns().padsPickPattern.store (true);
    // With bank 2 shown, the third pad means pattern 2 * 16 + 2 = 34, the index expected below.
    p.getPatterns().bankShown.store (2);
    ASSERT_TRUE (context ("step3"));
    EXPECT_EQ (menus[0].target.kind, ClipKind::pattern);
    EXPECT_EQ (menus[0].target.index, 34);
}

TEST_F (ContextClicks, FunctionOnOpensNoMenuButAKnobsContextClickOpensItsMenu)
{
    // With FUNCTION latched, the same controls that open menus in the previous test must refuse
    // the click.
    state.press().setFunctionLatch (true);
    for (const char* id : { "tempoBtn", "reloadBtn", "step3", "slot3", "barLed1" })
    {
        SCOPED_TRACE (id);
        EXPECT_FALSE (context (id));
    }
    EXPECT_TRUE (menus.empty());

    // The knob press: a context click on a data knob or an LCD knob zone opens the knob menu and drops FUNCTION.
    e.parts().inputs().knobGestures().press (event (centre ("data2"), kRight));
    ASSERT_EQ (menus.size(), 1u);
    EXPECT_EQ (menus[0].target.menu, "knob");
    EXPECT_EQ (menus[0].target.index, 1);
    // The latch was set at the top of the test and still held through the refused clicks, so it is
    // the knob press that cleared it.
    EXPECT_FALSE (state.press().functionLatch());
    // The zones are copied, one is changed and the whole set is written back, which keeps the
    // others as they were. The 20 by 20 square at (300, 200) contains the point (310, 210) pressed
    // next.
    auto zones = e.parts().lcd().mainPage().zones();
    zones.knobs[5] = { 300.0f, 200.0f, 20.0f, 20.0f };
    e.parts().lcd().mainPage().setZones (zones);
    EXPECT_TRUE (clicks.lcdZonePress (event ({ 310.0f, 210.0f }, kRight), { 310.0f, 210.0f }, true));
    ASSERT_EQ (menus.size(), 2u);
    EXPECT_EQ (menus[1].target.index, 5);

    // Level and master have no knob menu: without FUNCTION a context click starts nothing.
    e.parts().inputs().knobGestures().press (event (centre ("level"), kRight));
    // Still the two menus from the knob presses above, so this click added none.
    EXPECT_EQ (menus.size(), 2u);
    EXPECT_FALSE (e.parts().inputs().knobGestures().knobDragged (0));
}

TEST_F (ContextClicks, LearnClicksArmAKnobControllerOrACommand)
{
    auto& input = p.getMidiInput();
    clicks.learnClick (centre ("data3"));
    EXPECT_EQ (e.messageText(), "C TURN CC");
    // The knob index counts from 0, so data3 arms knob 2, whose letter in the message is C. The
    // other learn slot stays at -1: arming a knob controller does not arm it as well.
    EXPECT_EQ (input.knobCcLearn.load(), 2);
    EXPECT_EQ (input.learnArmed.load(), -1);

    auto zones = e.parts().lcd().mainPage().zones();
    zones.knobs[3] = { 300.0f, 200.0f, 20.0f, 20.0f };
    e.parts().lcd().mainPage().setZones (zones);
    // The point lies inside the zone just placed for knob 3, so an LCD knob zone arms learning
    // just as the knob itself does, with the letter D.
    clicks.learnClick ({ 305.0f, 205.0f });
    EXPECT_EQ (e.messageText(), "D TURN CC");

    clicks.learnClick (centre ("play"));
    EXPECT_EQ (e.messageText(), "LEARN " + ui::commandLabel ("play"));
    EXPECT_EQ (p.getMidiLearn().armedCommand(), "play");

    // The zones count from 0 and the command ids from 1, so zone 0 arms pageLed1. Each click
    // replaces the command armed before it.
    for (int k = 0; k < 3; ++k)
    {
        clicks.learnClick (ui::pageLedZone (k).getCentre());
        EXPECT_EQ (p.getMidiLearn().armedCommand(), "pageLed" + juce::String (k + 1));
    }

    // The loop leaves pageLed3 armed and may leave a message showing. Both are cleared first, so
    // the empty results below prove that a click on the display arms nothing and says nothing.
    p.getMidiLearn().disarmAll();
    ui::panel::EditorTestAccess::showMessage (e, "", 0);
    clicks.learnClick (centre ("display"));
    EXPECT_TRUE (p.getMidiLearn().armedCommand().isEmpty());
    EXPECT_TRUE (e.messageText().isEmpty());
}

TEST_F (ContextClicks, PointerCopyAndPasteFlashWhatTheyHit)
{
    auto& tracks = p.getPatterns().current().tracks;
    // A page has 16 steps, so a length of 32 gives the track two pages. Step 17 is 16 + 1, the
    // second step of page index 1.
    tracks[0].length = 32;
    tracks[0].steps[17].trig = 1; // the second step of page 2
    EXPECT_TRUE (clicks.clipboardShortcut ('c', centre ("barLed2")));
    EXPECT_EQ (p.getClipboard().content.kind, ClipKind::page);
    EXPECT_EQ (state.flashId(), "barLed2");
    EXPECT_EQ (state.flashColour(), juce::Colour (0xFFFD4633));
    EXPECT_EQ (state.flashTicks(), 10);

    // Pasting onto the first page moves the trig from step 17 to step 1, as its place within the
    // page is kept. The flash colour differs from that of a copy.
    EXPECT_TRUE (clicks.clipboardShortcut ('v', centre ("barLed1")));
    EXPECT_EQ (tracks[0].steps[1].trig, 1) << "page 2 (index 1) was copied";
    EXPECT_EQ (state.flashColour(), juce::Colour (0xFF3FD06A));

    // Over a track cell the track is also selected.
    EXPECT_TRUE (clicks.clipboardShortcut ('c', centre ("slot3")));
    EXPECT_EQ (selected(), ui::trackForCell (2));
    EXPECT_EQ (p.getClipboard().content.kind, ClipKind::track);
    EXPECT_EQ (state.flashId(), "slot3");

    // Nothing to copy under the pointer.
    EXPECT_FALSE (clicks.clipboardShortcut ('c', centre ("tempoBtn")));
    // The refusal returns false and tells the user which targets would work.
    EXPECT_EQ (e.messageText(), "POINT AT A STEP, A PAGE LED, A TRACK CELL OR A PATTERN KEY");
}

TEST_F (ContextClicks, ShiftDeleteClearsLocksOfWhatLiesUnder)
{
    // No step is held yet, so pointing at a knob has no step to clear and gives a hint instead of
    // touching any lock.
    EXPECT_FALSE (clicks.clearLocksUnder (centre ("data4")));
    EXPECT_EQ (e.messageText(), "HOLD A STEP, THEN SHIFT + DELETE ON THE KNOB");
    EXPECT_FALSE (clicks.clearLocksUnder (centre ("tempoBtn")));
    EXPECT_EQ (e.messageText(), "POINT AT A STEP, A PAGE LED, A TRACK CELL, A PATTERN KEY OR A KNOB");

    // A held step: the knob's lock on it goes.
    p.getPanel().trackPage.store (1);
    auto& editing = p.getPatternEditing();
    // data5 is knob index 4. Its lock index is read from the knob's definition, so the lock
    // written below is the one the click on that knob looks for.
    const int lock = p.getKnobs().definition (4).lockIndex;
    ASSERT_EQ (editing.lockStep (0, 2, lock, 0.3f), PatternEditing::LockResult::done);
    // A reference to the live step, so the checks after the click see its current locks. The lock
    // must exist first, or its later absence would prove nothing.
    auto& step = p.getPatterns().current().tracks[0].steps[2];
    ASSERT_NE (step.lockFor (lock), nullptr);
    // Holding pad 2 matches the step that was locked above; the pointer picks the knob and the
    // held pad picks the step.
    ui::panel::EditorTestAccess::holdPad (e, 2);
    EXPECT_TRUE (clicks.clearLocksUnder (centre ("data5")));
    EXPECT_EQ (step.lockFor (lock), nullptr);

    // Over a step pad its step's locks go.
    ui::panel::EditorTestAccess::holdPad (e, -1);
    // With no pad held any more, the pointer itself names the step: step4 is index 3.
    ASSERT_EQ (editing.lockStep (0, 3, lock, 0.3f), PatternEditing::LockResult::done);
    EXPECT_TRUE (clicks.clearLocksUnder (centre ("step4")));
    EXPECT_EQ (p.getPatterns().current().tracks[0].steps[3].lockFor (lock), nullptr);
}

TEST_F (ContextClicks, WindowAndLcdZones)
{
    // The tempo window's drag starts over the display; never on a context click.
    state.windows().setTempoOpen (true);
    EXPECT_FALSE (clicks.windowZonePress (event (centre ("display"), kRight), centre ("display")));
    // The same point that was refused with the right button starts the drag with the left one, so
    // the button alone decides.
    EXPECT_TRUE (clicks.windowZonePress (event (centre ("display"), kLeft), centre ("display")));
    EXPECT_TRUE (e.parts().inputs().windowSteps().windowDragging());
    state.windows().setTempoOpen (false);

    // The master-effects page zones choose the page.
    state.windows().setFxOpen (true);
    auto zones = e.parts().lcd().mainPage().zones();
    // The zone spans x 400 to 440 and y 150 to 158, so the press at (410, 152) falls inside it.
    zones.fxPages[2] = { 400.0f, 150.0f, 40.0f, 8.0f };
    e.parts().lcd().mainPage().setZones (zones);
    EXPECT_TRUE (clicks.windowZonePress (event ({ 410.0f, 152.0f }, kLeft), { 410.0f, 152.0f }));
    // The chosen page has to agree in three places: the panel's state, the page remembered for the
    // next opening and the page the window shows.
    EXPECT_EQ (p.getPanel().masterFxPage.load(), 2);
    EXPECT_EQ (state.windows().lastFxPage(), 2);
    EXPECT_EQ (e.parts().windows().shownFxPage(), 2);
    // The effects window is closed before the LCD's own zones are tried, so it cannot take part in
    // those presses.
    state.windows().setFxOpen (false);

    // The LCD's tempo zone starts the tempo drag; the machine zone opens the machine menu.
    zones.tempo = { 500.0f, 120.0f, 30.0f, 10.0f };
    zones.machine = { 540.0f, 120.0f, 60.0f, 10.0f };
    e.parts().lcd().mainPage().setZones (zones);
    // The last argument tells the handler whether this is a context click, and it has to match the
    // button in the event. The tempo zone refuses a context click and takes a plain one.
    EXPECT_FALSE (clicks.lcdZonePress (event ({ 510.0f, 125.0f }, kRight), { 510.0f, 125.0f }, true));
    EXPECT_TRUE (clicks.lcdZonePress (event ({ 510.0f, 125.0f }, kLeft), { 510.0f, 125.0f }, false));
    EXPECT_TRUE (e.parts().inputs().knobGestures().tempoDragging());
    // The machine menu belongs to the selected track, so track 4 is expected as its target index.
    // The message further down counts from 1 and says TRACK 5.
    p.getLive().selectedTrack.store (4);
    EXPECT_TRUE (clicks.lcdZonePress (event ({ 550.0f, 125.0f }, kLeft), { 550.0f, 125.0f }, false));
    ASSERT_EQ (menus.size(), 1u);
    EXPECT_EQ (menus[0].target.menu, "machine");
    EXPECT_EQ (menus[0].target.index, 4);

    // Its choice selects the machine for that track.
    const int machine = MachineRegistry::machinesForType (MachineRegistry::typeOfTrack (4)).back();
    // Menu item ids are the machine's index plus a base. Calling the caught menu's choice directly
    // stands in for the user picking that item.
    menus[0].choose (ui::MachineMenu::kMachineBase + machine);
    EXPECT_EQ (p.getMachines().requested (4), machine);
    EXPECT_EQ (e.messageText(), "TRACK 5: " + juce::String (MachineRegistry::get (machine).code));
}

TEST_F (ContextClicks, MachineSteppingWrapsAndEntersTheListFromOutside)
{
    const auto list = MachineRegistry::machinesForType (MachineRegistry::typeOfTrack (0));
    // With a single machine the first and last would be the same, and wrapping could not be told
    // from standing still.
    ASSERT_GE (list.size(), 2u);
    auto& machines = p.getMachines();
    // Starting from the last machine makes one step forward wrap to the first, and one step back
    // from there wrap to the last again.
    machines.select (0, list.back());
    e.parts().inputs().knobWheel().stepMachine (1);
    EXPECT_EQ (machines.requested (0), list.front()) << "wraps forward";
    e.parts().inputs().knobWheel().stepMachine (-1);
    EXPECT_EQ (machines.requested (0), list.back()) << "wraps backward";
    // Just the start is compared, since more text follows the machine's code.
    EXPECT_TRUE (e.messageText().startsWith ("MACHINE: " + juce::String (MachineRegistry::get (list.back()).code) + "  "));

    // Finds the first registered machine that this track's type does not list. The loop ends at
    // the first hit, and -1 remains if every machine is in the list.
    int outside = -1;
    for (int m = 0; m < MachineRegistry::count() && outside < 0; ++m)
        if (std::find (list.begin(), list.end(), m) == list.end())
            outside = m;
    ASSERT_GE (outside, 0);
    for (const int d : { 1, -1 })
    {
        // Selected anew for each direction, because the step before has already moved the track
        // into its list. Going forward enters at the first machine and going backward at the last.
        machines.select (0, outside);
        e.parts().inputs().knobWheel().stepMachine (d);
        EXPECT_EQ (machines.requested (0), d > 0 ? list.front() : list.back()) << d;
    }
}

TEST (SampleChooser, TheAnswerLoadsOntoItsTrackOnlyWhileTheEditorExists)
{
    test::EditorRig rig;
    const auto file = test::writeWav (juce::File::getSpecialLocation (juce::File::userHomeDirectory).getChildFile ("chosen.wav"));
    auto& chooser = rig.editor->parts().inputs().menus().samples();
    // Both answers are taken while the editor exists, so the second can be called after it has
    // gone, as happens when a file dialog outlives its window.
    const auto answerFive = chooser.answerFor (5), answerSix = chooser.answerFor (6);
    answerFive (file.getSiblingFile ("missing.wav"));
    EXPECT_EQ (rig.processor.getSamples().file (5), juce::File()) << "no file, nothing loads";
    answerFive (file);
    EXPECT_EQ (rig.processor.getSamples().file (5), file);
    // The file goes to the track the answer was made for, and track 0 stays empty.
    EXPECT_EQ (rig.processor.getSamples().file (0), juce::File());

    // Destroys the editor alone; the processor in the rig lives on, so its samples can still be
    // checked. The late answer must do nothing.
    rig.editor.reset();
    answerSix (file);
    EXPECT_EQ (rig.processor.getSamples().file (6), juce::File()) << "the editor is gone";
}
