// The step menu against the processor: its rows, ticks and texts, and the
// items carried out through the processor's step editing.
#include "project/PluginProcessor.h"
#include "tests/ui/editor/MenuText.h"
#include "ui/editor/StepMenu.h"

#include <gtest/gtest.h>

using tarvo::test::menuText;
using tarvo::test::subMenu;
using tarvo::ui::StepMenu;

namespace
{
// A whole processor for each test, so edits made in one test cannot reach another.
struct StepRig
{
    std::unique_ptr<TarvoAudioProcessor> owner = std::make_unique<TarvoAudioProcessor>();
    TarvoAudioProcessor& processor = *owner;
    // A reference into the current pattern. Writing through it sets a value directly, without the
    // step editing that the menu items use.
    tarvo::seq::Step& step (int t, int s) { return processor.getPatterns().current().tracks[t].steps[s]; }

    // Titles and ticks are fixed when the menu is built, so call this again after changing a step.
    juce::PopupMenu menuOf (int t, int s)
    {
        juce::PopupMenu menu;
        StepMenu::add (menu, processor.getPatterns(), t, s, nullptr);
        return menu;
    }
};
} // namespace

// An item's number carries its value: 500 plus the probability, 610 plus the condition, 630 plus
// the ratchet and 672 plus the micro shift. So 50 % is 550, x3 is 633 and -6/24 is 666.
TEST (StepMenu, RowsTicksAndTitles)
{
    StepRig rig;
    auto& s = rig.step (2, 4);
    s.trig = 1;
    s.micro = -6;
    s.probability = 50;
    s.ratchet = 3;
    s.accent = 1;
    const auto menu = rig.menuOf (2, 4);
    EXPECT_EQ (menuText (menu), "# STEP 5\n"
                                "> Probability  50 %\n"
                                "> Condition  none\n"
                                "> Ratchet  x3\n"
                                "> Micro  -6/24\n"
                                "650 Accent *\n"
                                "651 Mute step\n"
                                "---");
    EXPECT_EQ (menuText (*subMenu (menu, "Probability")),
               "600 100 %\n590 90 %\n575 75 %\n566 66 %\n550 50 % *\n533 33 %\n525 25 %\n510 10 %");
    EXPECT_EQ (menuText (*subMenu (menu, "Condition")),
               "610 None *\n---\n611 1:2\n612 2:2\n---\n613 1:3\n614 2:3\n615 3:3\n---\n"
               "616 1:4\n617 2:4\n618 3:4\n619 4:4\n---\n620 FILL\n621 NOT FILL\n622 PRE\n623 NOT PRE\n---\n"
               "624 1ST\n625 NOT 1ST");
    EXPECT_EQ (menuText (*subMenu (menu, "Ratchet")), "631 x1\n632 x2\n633 x3 *\n634 x4\n636 x6\n638 x8");
    EXPECT_EQ (menuText (*subMenu (menu, "Micro")),
               "660 -12/24\n666 -6/24 *\n669 -3/24\n671 -1/24\n672 0/24\n673 +1/24\n675 +3/24\n678 +6/24\n684 +12/24");
}

TEST (StepMenu, TitlesOfOtherValuesAndBadAddresses)
{
    StepRig rig;
    auto& s = rig.step (0, 63);
    // Condition 11 is item 610 + 11 = 621, NOT FILL.
    s.condition = 11;
    s.micro = 3;
    s.mute = 1;
    const auto menu = rig.menuOf (0, 63);
    EXPECT_NE (subMenu (menu, "Condition  NOT FILL"), nullptr);
    // Positive shifts carry a plus sign in the title, while zero, checked below, has none.
    EXPECT_NE (subMenu (menu, "Micro  +3/24"), nullptr);
    EXPECT_TRUE (menuText (menu).contains ("651 Mute step *"));
    EXPECT_TRUE (menuText (*subMenu (menu, "Condition")).contains ("621 NOT FILL *"));

    s.micro = 0;
    EXPECT_NE (subMenu (rig.menuOf (0, 63), "Micro  0/24"), nullptr);

    // Tracks run from 0 to 15 and steps from 0 to 63. One below and one above each range must
    // leave the menu empty.
    for (auto [t, st] : { std::pair { -1, 0 }, { 16, 0 }, { 0, -1 }, { 0, 64 } })
        EXPECT_EQ (rig.menuOf (t, st).getNumItems(), 0) << t << " " << st;
}

TEST (StepMenu, ItemsGoThroughStepEditing)
{
    StepRig rig;
    auto& editing = rig.processor.getPatternEditing();
    // Refers to the live step, so the checks in the loop see what each item has just changed.
    const auto& s = rig.step (3, 4);
    struct Case
    {
        int result;
        const char* message;
        int probability, condition, ratchet, micro;
        bool accent, mute;
    };
    // Applied in order on track 4, step 5.
    const Case cases[] = {
        { 550, "STEP 5 50 %", 50, 0, 1, 0, false, false },
        { 510, "STEP 5 10 %", 10, 0, 1, 0, false, false },
        { 621, "STEP 5 NOT FILL", 10, 11, 1, 0, false, false },
        { 610, "STEP 5 ALWAYS", 10, 0, 1, 0, false, false },
        { 636, "STEP 5 RATCHET X6", 10, 0, 6, 0, false, false },
        { 652, "STEP 5 RATCHET X6", 10, 0, 6, 0, false, false }, // ratchet 22 is no ratchet
        { 650, "STEP 5 ACCENT", 10, 0, 6, 0, true, false },
        { 651, "STEP 5 MUTED", 10, 0, 6, 0, true, true },
        { 651, "STEP 5 PLAYS", 10, 0, 6, 0, true, false },
        { 660, "S5 MICRO -12/24", 10, 0, 6, -12, true, false },
        { 684, "S5 MICRO +12/24", 10, 0, 6, 12, true, false },
        { 672, "S5 MICRO 0/24", 10, 0, 6, 0, true, false },
        { 650, "STEP 5 NO ACCENT", 10, 0, 6, 0, false, false },
        { 499, "", 10, 0, 6, 0, false, false },
        { 685, "", 10, 0, 6, 0, false, false },
        { 0, "", 10, 0, 6, 0, false, false },
    };
    for (const auto& c : cases)
    {
        EXPECT_EQ (StepMenu::apply (c.result, editing, 3, 4), juce::String (c.message)) << c.result;
        // The test never sets the trig itself, so the step has to be on after the first item and
        // stay on through the rest, including results that match no item.
        EXPECT_EQ (s.trig, 1) << c.result;
        EXPECT_EQ (s.probability, c.probability) << c.result;
        EXPECT_EQ (s.condition, c.condition) << c.result;
        EXPECT_EQ (s.ratchet, c.ratchet) << c.result;
        EXPECT_EQ (s.micro, c.micro) << c.result;
        EXPECT_EQ (s.accent != 0, c.accent) << c.result;
        EXPECT_EQ (s.mute != 0, c.mute) << c.result;
    }
}

// 0 is what JUCE returns for a dismissed menu, 499 and 685 lie just outside this menu's numbers,
// and 700 and 792 belong to items of the track menu.
TEST (StepMenu, ResultOutsideTheRangeLeavesThePatternAlone)
{
    StepRig rig;
    // A copy by value, compared byte by byte at the end, so a change anywhere in the pattern would
    // show and not only one in the addressed step.
    const auto before = rig.processor.getPatterns().current();
    for (int result : { 0, 499, 685, 700, 792 })
        EXPECT_TRUE (StepMenu::apply (result, rig.processor.getPatternEditing(), 0, 0).isEmpty());
    EXPECT_EQ (std::memcmp (&before, &rig.processor.getPatterns().current(), sizeof (before)), 0);
}
