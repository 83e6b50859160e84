// The commands offered for key learning: the panel's buttons and step pads in
// table order with their groups, then the bar's visible commands.
#include "EditorTestAccess.h"
#include "ui/editor/CommandList.h"
#include "ui/editor/SkinEditor.h"

#include <gtest/gtest.h>

using tarvo::ui::BarEntry;
using tarvo::ui::keyLearnCommands;

namespace
{
// Reduces the commands to their ids in list order, so one comparison of string arrays checks
// content, order and count together.
juce::StringArray idsOf (const juce::Array<tarvo::ui::KeyLearnCommand>& list)
{
    juce::StringArray ids;
    for (const auto& c : list)
        ids.add (c.id);
    return ids;
}
} // namespace

TEST (CommandList, PanelCommandsInTableOrderWithoutTheWheelAndLeds)
{
    // With no bar entries passed in, the list holds the panel's commands alone.
    const auto list = keyLearnCommands ({});
    juce::StringArray expected = juce::StringArray::fromTokens (
        "familyBtn functionBtn tempoBtn globalBtn songBtn rndStepBtn rndFxBtn rndSoundBtn reloadBtn pageBtn enterBtn "
        "exitBtn upBtn leftBtn downBtn rightBtn rec play stop sampleBtn accentBtn swingBtn slideBtn muteBtn soloBtn "
        "keyBtn fillBtn barBtn patA patB patC patD patE patF patG patH",
        " ", "");
    for (int i = 1; i <= 16; ++i)
        expected.add ("step" + juce::String (i));
    expected.addArray ({ "altBtn", "lfoBtn", "bankBtn" });
    // 36 named buttons, 16 step pads and the last three buttons make 55. Checking the expected
    // list itself catches a slip in the long token string before it is blamed on the code.
    EXPECT_EQ (expected.size(), 55);
    EXPECT_EQ (idsOf (list), expected);
    for (const auto* absent : { "wheel", "bankGroupLed", "bankRowLed", "stepLed1", "display", "data1", "slot1" })
        EXPECT_FALSE (idsOf (list).contains (absent)) << absent;
}

TEST (CommandList, LabelsAndGroups)
{
    const auto list = keyLearnCommands ({});
    const struct
    {
        const char* id;
        const char* label;
        const char* group;
    } rows[] = {
        { "familyBtn", "FAMILY", "Kit & song" },  { "functionBtn", "FUNCTION", "Navigation" },
        { "tempoBtn", "TEMPO", "Transport" },     { "rndFxBtn", "RNDFX", "Random" },
        { "rec", "REC", "Transport" },            { "accentBtn", "ACCENT", "Modes" },
        { "barBtn", "BAR", "Patterns & pages" },  { "patA", "PATA", "Patterns & pages" },
        { "step12", "STEP 12", "Steps" },         { "altBtn", "ALT", "Modes" },
        { "lfoBtn", "LFO", "Modes" },             { "bankBtn", "BANK", "Patterns & pages" },
        { "sampleBtn", "SAMPLE", "Kit & song" },  { "pageBtn", "PAGE", "Navigation" },
    };
    for (const auto& r : rows)
    {
        // Rows are found by id, so their order here is free. A missing id gives -1, and the assert
        // stops before that is used as an index.
        const int i = idsOf (list).indexOf (r.id);
        ASSERT_GE (i, 0) << r.id;
        EXPECT_EQ (list[i].label, r.label) << r.id;
        EXPECT_EQ (list[i].group, r.group) << r.id;
    }
}

TEST (CommandList, VisibleBarCommandsFollowThePanel)
{
    const auto list = keyLearnCommands ({ { "save", "SAVE" }, { "undo", "UNDO" } });
    // 55 panel commands plus the two bar entries given. The panel fills 0 to 54, so the bar starts
    // at index 55 and keeps the order it was passed in.
    ASSERT_EQ (list.size(), 57);
    EXPECT_EQ (list[55].id, "bar:save");
    EXPECT_EQ (list[55].label, "SAVE");
    EXPECT_EQ (list[55].group, "Top bar");
    EXPECT_EQ (list[56].id, "bar:undo");
}

TEST (CommandList, TheProjectWindowAsksTheEditor)
{
    tarvo::test::EditorRig rig;
    const auto list = rig.editor->getProjectWindow().commands();
    const auto panel = keyLearnCommands ({});
    // Strictly greater, so at least one bar command follows and the shared prefix can be compared
    // index by index.
    ASSERT_GT (list.size(), panel.size());
    for (int i = 0; i < panel.size(); ++i)
        EXPECT_EQ (list[i].id, panel[i].id);
    juce::StringArray bar;
    // Whatever lies past the panel's commands came from the bar; only the presence of ids is
    // checked, not their order.
    for (int i = panel.size(); i < list.size(); ++i)
        bar.add (list[i].id);
    EXPECT_TRUE (bar.contains ("bar:save") && bar.contains ("bar:project")) << bar.joinIntoString (" ");
    EXPECT_FALSE (bar.contains ("bar:song") || bar.contains ("bar:fill")) << "hidden in the plug-in's bar";
}
