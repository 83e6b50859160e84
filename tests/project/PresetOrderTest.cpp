// The preset list: natural name order, the order file, moves and renames.
#include "project/PresetOrder.h"
#include "tests/project/FileFixtures.h"

#include <gtest/gtest.h>

using namespace tarvo;
using namespace tarvo::test;

namespace
{
juce::File folder() { return home().getChildFile ("presets"); }

void presets (std::initializer_list<const char*> names)
{
    for (const auto* n : names)
        writeText (folder().getChildFile (n), "<TARVO/>");
}

juce::StringArray listed()
{
    juce::StringArray names;
    for (const auto& f : orderedPresets (folder()))
        names.add (f.getFileName());
    return names;
}

juce::String orderFile() { return folder().getChildFile ("ordre_presets.txt").loadFileAsString(); }
} // namespace

TEST (PresetOrder, NaturalComparison)
{
    const struct { const char* a; const char* b; int sign; } cases[] = {
        { "kit2", "kit10", -1 }, { "Kick", "kick", 0 }, { "Kit1", "kit2", -1 }, { "a 2", "a10", -1 },
        { "x01", "x1", -1 }, { "x007", "x07", -1 }, { "a-b", "ab", -1 }, { "A.xml", "AA.xml", -1 },
        { "a", "a b", -1 }, { "a b", "ab", -1 }, { "  b", "a", 1 }, { "v2.10", "v2.9", 1 }, { "", "", 0 },
    };
    for (const auto& c : cases)
    {
        const int r = naturalCompare (c.a, c.b);
        EXPECT_EQ ((r > 0) - (r < 0), c.sign) << c.a << " vs " << c.b;
        const int back = naturalCompare (c.b, c.a);
        EXPECT_EQ ((back > 0) - (back < 0), -c.sign) << c.b << " vs " << c.a;
    }
}

TEST (PresetOrder, PresetsListInNaturalOrderWithoutTheGlobalFiles)
{
    presets ({ "kit10.xml", "Kit1.xml", "kit2.xml", "Shortcuts.xml", "MidiLearn.xml", ".hidden.xml" });
    writeText (folder().getChildFile ("notes.txt"), "");
    EXPECT_EQ (listed(), juce::StringArray ({ ".hidden.xml", "Kit1.xml", "kit2.xml", "kit10.xml" }));
}

TEST (PresetOrder, TheOrderFileLeadsAndOthersJoinTheirNeighbours)
{
    presets ({ "A.xml", "AA.xml", "B.xml" });
    writeText (folder().getChildFile ("ordre_presets.txt"), "B.xml\r\n  A.xml \r\nB.xml\r\nGone.xml\r\n\r\n");
    EXPECT_EQ (listed(), juce::StringArray ({ "B.xml", "A.xml", "AA.xml" }));
}

TEST (PresetOrder, MovesRewriteTheOrderFile)
{
    presets ({ "A.xml", "B.xml", "C.xml" });
    EXPECT_FALSE (movePresetInOrder (folder(), folder().getChildFile ("A.xml"), -1));
    EXPECT_FALSE (movePresetInOrder (folder(), folder().getChildFile ("C.xml"), 1));
    EXPECT_FALSE (movePresetInOrder (folder(), folder().getChildFile ("D.xml"), 1));
    EXPECT_FALSE (folder().getChildFile ("ordre_presets.txt").exists());

    EXPECT_TRUE (movePresetInOrder (folder(), folder().getChildFile ("C.xml"), -1));
    EXPECT_EQ (orderFile(), "A.xml\r\nC.xml\r\nB.xml\r\n");
    EXPECT_TRUE (movePresetInOrder (folder(), folder().getChildFile ("A.xml"), 0));
    EXPECT_EQ (listed(), juce::StringArray ({ "C.xml", "A.xml", "B.xml" }));

    renamePresetInOrder (folder(), folder().getChildFile ("A.xml"), folder().getChildFile ("Z.xml"));
    EXPECT_EQ (orderFile(), "C.xml\r\nZ.xml\r\nB.xml\r\n");
}
