// The LCD's kit window on a real processor: the machine list with its
// separator, the cursor kept on its machine, the track keys, the routing
// values and the zones of the three sections.
#include "EditorTestAccess.h"
#include "machines/MachineRegistry.h"
#include "machines/ParamIds.h"
#include "ui/editor/KitList.h"

#include <gtest/gtest.h>

using namespace tarvo;
using tarvo::test::EditorRig;
using tarvo::ui::panel::EditorTestAccess;
using tarvo::ui::lcdwindow::Ink;
using tarvo::ui::lcdwindow::Mark;

namespace
{
// Passed to each mouse event that click and the closed-window check build, so the window sees a
// press of the left button.
const auto kLeft = juce::ModifierKeys (juce::ModifierKeys::leftButtonModifier);

// The text has to match a whole mark, and the first match wins. The pointer leads into the vector
// passed in, so after findText (paintKit(), ...) it can only be compared with null inside the same
// expression. A test that reads ink or alpha must keep the marks in a local first.
const Mark* findText (const std::vector<Mark>& marks, const juce::String& text)
{
    for (const auto& m : marks)
        if (m.kind == Mark::Kind::text && m.text == text)
            return &m;
    return nullptr;
}

// A machine that the role of a track does not list.
int offRole (int track)
{
    // The search goes up from index 0, so the result is the lowest catalogue index outside the
    // role, or -1 when the role lists the whole catalogue. The tests use the result directly as a
    // machine index, so they rely on each role they ask about leaving at least one machine out.
    const auto role = MachineRegistry::machinesForRole (track);
    for (int m = 0; m < MachineRegistry::count(); ++m)
        if (std::find (role.begin(), role.end(), m) == role.end())
            return m;
    return -1;
}

// GoogleTest builds a new fixture for each test, so a machine, latch or section set in one test
// does not reach the next.
class KitWindow : public ::testing::Test
{
protected:
    // Must stay the first member: the references below bind to its processor and editor, and
    // members are initialised in the order they are declared.
    EditorRig rig;
    TarvoAudioProcessor& p = rig.processor;
    ui::panel::SkinEditor& e = *rig.editor;
    EditorTestAccess access { e };
    ui::panel::KitWindow& win = e.parts().lcd().kit();
    // The machines of track 0, which the tests index by list row: role[1] is the machine on row 1.
    const std::vector<int> role = MachineRegistry::machinesForRole (0);

    // A closed window takes no press, so the tests start with it open.
    KitWindow() { access.windows().setKitOpen (true); }

    float raw (const juce::String& id) { return p.getParameterTree().getRawParameterValue (id)->load(); }
    // An unknown code gives an empty rectangle, which is how a test shows that a row has no zone.
    // Codes are 100 + row for machines, 1000 + line for routing and 2000 + page for the effects
    // pages. After a section change the tests paint again before they ask for a zone.
    juce::Rectangle<float> zoneOf (int code)
    {
        for (const auto& z : win.zones())
            if (z.code == code)
                return z.zone;
        return {};
    }
    // What the window draws, recorded without a graphics context.
    std::vector<Mark> paintKit()
    {
        ui::lcdwindow::Layout layout (EditorTestAccess::windowZone());
        win.paint (layout);
        return layout.marks();
    }
    // The event carries the point (10, y), while the place pressed inside the window is passed
    // separately as the centre of the zone. With an unknown code that centre is (0, 0), so the
    // press lands there instead of failing here.
    bool click (int code, float y = 100.0f)
    {
        const auto now = juce::Time::getCurrentTime();
        const juce::Point<float> pos (10.0f, y);
        const juce::MouseEvent event (juce::Desktop::getInstance().getMainMouseSource(), pos, kLeft, 1.0f, 0.0f, 0.0f,
                                      0.0f, 0.0f, &e, &e, now, pos, now, 1, false);
        return win.press (event, zoneOf (code).getCentre());
    }
};
} // namespace

TEST (KitList, RoleMachinesThenASeparatorAndTheOffRoleOrEveryMachine)
{
    const auto role = MachineRegistry::machinesForRole (3);
    ASSERT_FALSE (role.empty());
    // A loaded machine that the role already lists adds nothing: no separator and no second entry.
    EXPECT_EQ (ui::kit::machineList (3, role[1], false), role);
    auto withOther = role;
    withOther.push_back (ui::kit::kSeparator);
    withOther.push_back (offRole (3));
    EXPECT_EQ (ui::kit::machineList (3, offRole (3), false), withOther);
    const auto all = ui::kit::machineList (3, offRole (3), true);
    // The whole catalogue follows the separator, so the role's own machines appear twice in this
    // list.
    EXPECT_EQ ((int) all.size(), (int) role.size() + 1 + MachineRegistry::count());
    EXPECT_EQ (all[role.size()], ui::kit::kSeparator);

    // Row 2 is the separator. From row 1 a step of 1 would land on it and goes on to row 3; from
    // row 3 a step of -1 comes back to row 1. At either end the cursor stays where it is.
    const std::vector<int> list { 4, 5, ui::kit::kSeparator, 9 };
    struct Case
    {
        int cursor, d, expected;
    };
    for (const auto& c : { Case { 1, 1, 3 }, Case { 3, -1, 1 }, Case { 3, 1, 3 }, Case { 0, -1, 0 } })
        EXPECT_EQ (ui::kit::stepCursor (list, c.cursor, c.d), c.expected) << c.cursor << " " << c.d;
}

TEST_F (KitWindow, TheCursorJumpsOverTheSeparatorAndOpensOnTheRolesFirstMachine)
{
    const int other = offRole (0);
    p.getMachines().select (0, other);
    // Set away from 0 so that the check below proves opened() returns to the machine list.
    win.setSection (2);
    win.opened();
    EXPECT_EQ (win.section(), 0);
    EXPECT_EQ (win.cursor(), 0) << "a machine of another role leaves the cursor on the role's first";
    EXPECT_EQ (win.choice(), role[0]);

    const int last = (int) role.size() - 1;
    win.placeCursor (last, win.choice());
    win.key ("downBtn");
    // Row last + 1 holds the separator, so a single key press moves two rows, to the loaded
    // machine of another role.
    EXPECT_EQ (win.cursor(), last + 2);
    EXPECT_EQ (win.choice(), other);
    win.key ("upBtn");
    EXPECT_EQ (win.cursor(), last);
    EXPECT_EQ (win.choice(), role[(size_t) last]);

    const auto marks = paintKit();
    EXPECT_NE (findText (marks, "PLAYS " + juce::String (MachineRegistry::get (other).code)), nullptr);
    const auto* separator = findText (marks, "- LOADED, OFF ROLE -");
    ASSERT_NE (separator, nullptr);
    EXPECT_EQ (separator->ink, Ink::dim);
    const auto* playing = findText (marks, juce::String (juce::CharPointer_UTF8 ("\xe2\x97\x8f ")) + MachineRegistry::get (other).code);
    EXPECT_NE (playing, nullptr) << "the playing machine is marked";
    const auto* cursor = findText (marks, MachineRegistry::get (role[(size_t) last]).code);
    ASSERT_NE (cursor, nullptr);
    EXPECT_EQ (cursor->ink, Ink::glass) << "the cursor row is inverted";
    EXPECT_EQ (zoneOf (100 + last + 1), juce::Rectangle<float>()) << "the separator has no zone";

    // Moving the cursor only changes the choice; ENTER is what requests the machine for the track.
    win.key ("enterBtn");
    EXPECT_EQ (p.getMachines().requested (0), role[(size_t) last]);
    EXPECT_EQ (e.messageText(), juce::String (MachineRegistry::get (role[(size_t) last]).code));
}

TEST_F (KitWindow, TheCursorKeepsItsMachineWhenTheListChanges)
{
    ASSERT_GE (role.size(), 2u);
    access.press().setFunctionLatch (true);
    const auto all = win.list();
    // The catalogue part starts after the role's rows and the separator, in index order, so
    // machine m sits on row role.size() + 1 + m. With a role of 5 machines, machine 7 would be on
    // row 5 + 1 + 7 = 13.
    const int deep = (int) role.size() + 1 + role[1]; // role[1] in the whole catalogue
    ASSERT_EQ (all[(size_t) deep], role[1]);
    win.placeCursor (deep, role[1]);
    EXPECT_NE (findText (paintKit(), "- ALL MACHINES -"), nullptr);
    EXPECT_NE (findText (paintKit(), "ALL " + juce::String (MachineRegistry::count())), nullptr);

    // Without FUNCTION the list shrinks and the old row may lie beyond its end. realignCursor
    // looks for the chosen machine, not the row, and finds role[1] on row 1.
    access.press().setFunctionLatch (false);
    win.realignCursor();
    EXPECT_EQ (win.cursor(), 1);
    EXPECT_EQ (win.choice(), role[1]);

    // A machine only the whole catalogue lists: back on the track's machine.
    access.press().setFunctionLatch (true);
    win.placeCursor ((int) role.size() + 1 + offRole (0), offRole (0));
    access.press().setFunctionLatch (false);
    win.realignCursor();
    EXPECT_EQ (win.choice(), p.getMachines().requested (0));
}

TEST_F (KitWindow, FunctionWithLeftOrRightChangesTheTrackAround)
{
    struct Case
    {
        int from;
        const char* key;
        int to;
    };
    // Tracks count from 0 to 15 and wrap: right from 15 gives 0 and left from 0 gives 15.
    for (const auto& c : { Case { 15, "rightBtn", 0 }, Case { 0, "leftBtn", 15 }, Case { 4, "rightBtn", 5 } })
    {
        p.getLive().selectedTrack.store (c.from);
        // Latched again in each round, because the arrow key uses the latch up.
        access.press().setFunctionLatch (true);
        win.setSection (1);
        win.key (c.key);
        EXPECT_EQ (p.getLive().selectedTrack.load(), c.to) << c.from;
        EXPECT_FALSE (access.press().functionLatch());
        EXPECT_EQ (win.section(), 1) << "the section stays";
        EXPECT_EQ (e.messageText(), "TRACK " + juce::String (c.to + 1));
        EXPECT_EQ (e.messageTicksLeft(), 30);
    }
    // The last case left track index 5 selected, which the window shows counted from one.
    EXPECT_NE (findText (paintKit(), "6 CP"), nullptr);
    win.key ("rightBtn");
    // The first press goes from section 1 to 2; this one finds the last section and stays there
    // instead of wrapping.
    win.key ("rightBtn");
    EXPECT_EQ (win.section(), 2) << "without FUNCTION the arrows change the section";
}

TEST_F (KitWindow, RoutingValuesStepWithinTheirRanges)
{
    win.setSection (1);
    auto marks = paintKit();
    EXPECT_NE (findText (marks, "ROUTING"), nullptr);
    EXPECT_NE (findText (marks, "OFF"), nullptr);
    EXPECT_NE (findText (marks, "MAIN"), nullptr);
    EXPECT_EQ (findText (marks, "MUTE GROUP")->ink, Ink::glass) << "the line being edited";
    EXPECT_EQ (findText (marks, "OUTPUT")->ink, Ink::bright);
    const auto* trigPos = findText (marks, "TRIG POS");
    ASSERT_NE (trigPos, nullptr);
    EXPECT_EQ (trigPos->ink, Ink::dim);
    EXPECT_NEAR (trigPos->alpha, 0.45f, 1e-6f) << "not settable yet, so faded";

    // Down raises the value. Six presses are more than the four steps from OFF to 4, so they also
    // prove that it stops at the top; the six presses up do the same at 0.
    for (int i = 0; i < 6; ++i)
        win.key ("downBtn");
    EXPECT_EQ ((int) raw (ParamIds::choke (0)), 4);
    EXPECT_NE (findText (paintKit(), "4"), nullptr);
    for (int i = 0; i < 6; ++i)
        win.key ("upBtn");
    EXPECT_EQ ((int) raw (ParamIds::choke (0)), 0);

    // In this section ENTER moves on to the next routing line.
    win.key ("enterBtn");
    EXPECT_EQ (win.routingLine(), 1);
    win.key ("downBtn");
    EXPECT_EQ ((int) raw (ParamIds::busOut (0)), 1);
    // False asks for an output bus; index 0 is the main output, so index 1 is the one that the
    // value 1 selects.
    auto* bus = p.getBus (false, 1);
    ASSERT_NE (bus, nullptr);
    bus->enable (false);
    EXPECT_NE (findText (paintKit(), "OUT 1 > MAIN"), nullptr) << "an output the host has not enabled";
    bus->enable (true);
    // JUCE may refuse to enable the bus in the current layout, leaving it without channels, so the
    // plain name is checked only when it has some.
    if (bus->getNumberOfChannels() > 0)
    {
        EXPECT_NE (findText (paintKit(), "OUT 1"), nullptr);
    }
    // Twelve steps up from 1 would give 13; the value stops at 8.
    for (int i = 0; i < 12; ++i)
        win.key ("downBtn");
    EXPECT_EQ ((int) raw (ParamIds::busOut (0)), 8);
    EXPECT_EQ ((int) raw (ParamIds::choke (0)), 0) << "only the line being edited changes";
}

TEST_F (KitWindow, ZonesPickSectionsRowsLinesAndPages)
{
    // Puts the cursor on row 0, so that the first click on row 1 is a move and only the second one
    // loads.
    p.getMachines().select (0, role[0]);
    win.syncCursor();
    paintKit();
    EXPECT_TRUE (click (101));
    EXPECT_EQ (win.cursor(), 1);
    EXPECT_EQ (win.choice(), role[1]);
    EXPECT_EQ (p.getMachines().requested (0), role[0]) << "the first click only moves the cursor";
    paintKit();
    EXPECT_TRUE (click (101));
    EXPECT_EQ (p.getMachines().requested (0), role[1]) << "a click on the cursor's row loads it";

    EXPECT_TRUE (click (0));
    EXPECT_EQ (win.section(), 1);
    paintKit();
    EXPECT_TRUE (click (1001, 140.0f));
    EXPECT_EQ (win.routingLine(), 1);
    EXPECT_TRUE (e.parts().inputs().windowSteps().windowDragging()) << "a routing line starts the window drag";
    // Ends the drag that the press began, since no mouse release follows in this test.
    e.parts().inputs().windowSteps().endDrags();

    win.setSection (2);
    paintKit();
    EXPECT_TRUE (click (2002));
    EXPECT_EQ (e.parts().windows().shownFxPage(), 2);
    EXPECT_TRUE (access.windows().kitOpen());
    paintKit();
    EXPECT_TRUE (click (2002));
    EXPECT_FALSE (access.windows().kitOpen()) << "a second click opens the page";
    EXPECT_TRUE (access.windows().fxOpen());
    EXPECT_EQ (p.getPanel().masterFxPage.load(), 2);
    EXPECT_EQ (e.messageText(), "MASTER FX: " + juce::String (ParamIds::masterFxPageName (2)));

    EXPECT_FALSE (win.press (juce::MouseEvent (juce::Desktop::getInstance().getMainMouseSource(), {}, kLeft, 1.0f, 0.0f,
                                                         0.0f, 0.0f, 0.0f, &e, &e, juce::Time(), {}, juce::Time(), 1, false),
                                       zoneOf (2001).getCentre()))
        << "a closed window takes no press";
}

TEST_F (KitWindow, TheTickResyncsTheCursorWhenTheTrackChanges)
{
    const auto snareRole = MachineRegistry::machinesForRole (1);
    // The last machine of the role puts the cursor on a row other than the first, so a cursor
    // simply reset to 0 would fail the test.
    p.getMachines().select (1, snareRole.back());
    win.opened();
    // The track is stored directly, with no key or click to tell the window; the editor's next
    // tick has to notice it.
    p.getLive().selectedTrack.store (1);
    rig.ticks (1);
    EXPECT_EQ (win.choice(), snareRole.back());
    EXPECT_EQ (win.cursor(), (int) snareRole.size() - 1);
    // The loaded machine belongs to the role, so the count in the heading is just the size of the
    // role.
    EXPECT_NE (findText (paintKit(), "MACHINE  " + juce::String ((int) snareRole.size())), nullptr);
}
