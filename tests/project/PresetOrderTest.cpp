// The preset list: natural name order, the order file, moves and renames.
#include "project/PresetOrder.h"
#include "tests/project/FileFixtures.h"
#include "tests/support/EveryLocale.h"

#include <gtest/gtest.h>

using namespace tarvo;
using namespace tarvo::test;

namespace
{
// Folder below the test home that holds the presets and the order file of each test here.
juce::File folder() { return home().getChildFile ("presets"); }

// Writes a minimal preset for each name. CharPointer_UTF8 has the name decoded as UTF-8, so
// letters beyond ASCII reach the file system intact.
void presets (std::initializer_list<const char*> names)
{
    for (const auto* n : names)
        writeText (folder().getChildFile (juce::CharPointer_UTF8 (n)), "<TARVO/>");
}

// Gives the bare file names in the order orderedPresets returns them, so one comparison checks
// both which files are listed and where they stand.
juce::StringArray listed()
{
    juce::StringArray names;
    for (const auto& f : orderedPresets (folder()))
        names.add (f.getFileName());
    return names;
}

// The raw text, CR LF pairs included. A missing file also reads as an empty string, so its absence
// is checked with exists() instead.
juce::String orderFile() { return folder().getChildFile ("ordre_presets.txt").loadFileAsString(); }
} // namespace

TEST (PresetOrder, NaturalComparison)
{
    // Digit runs compare as numbers: "v2.10" follows "v2.9" because 10 is greater than 9. When the
    // numbers are equal, the run with more leading zeros comes first, as "x007" before "x07".
    const struct { const char* a; const char* b; int sign; } cases[] = {
        { "kit2", "kit10", -1 }, { "Kick", "kick", 0 }, { "Kit1", "kit2", -1 }, { "a 2", "a10", -1 },
        { "x01", "x1", -1 }, { "x007", "x07", -1 }, { "a-b", "ab", -1 }, { "A.xml", "AA.xml", -1 },
        { "a", "a b", -1 }, { "a b", "ab", -1 }, { "  b", "a", 1 }, { "v2.10", "v2.9", 1 }, { "", "", 0 },
    };
    for (const auto& c : cases)
    {
        // Only the sign counts, so 7 and 1 both become 1. Each pair is also compared swapped,
        // because a sort needs the two answers to be opposite.
        const int r = naturalCompare (c.a, c.b);
        EXPECT_EQ ((r > 0) - (r < 0), c.sign) << c.a << " vs " << c.b;
        const int back = naturalCompare (c.b, c.a);
        EXPECT_EQ ((back > 0) - (back < 0), -c.sign) << c.b << " vs " << c.a;
    }
}

// Letters beyond ASCII are letters, compared by their capitals, then by code;
// blanks are the "C" locale's.
TEST (PresetOrder, NamesBeyondAsciiSortAsLetters)
{
    // "zebra" comes before "żaba" since Z is U+005A and Ż is U+017B: the order is by code, not by
    // any alphabet. "σ" and "ς" are equal because both have the capital Σ.
    const struct { const char* a; const char* b; int sign; } cases[] = {
        { "B64big", "ärger", -1 }, { "ärger", "-x", 1 },     { "Ärger", "ärger", 0 },  { "ärger", "Zebra", 1 },
        { "żółw", "ŻÓŁW", 0 },     { "zebra", "żaba", -1 },  { "łoś", "Łoś", 0 },      { "łoś", "_x", 1 },
        { "λόγος", "ΛΌΓΟΣ", 0 },   { "Ωmega", "αlpha", 1 },  { "ωmega", "Ω", 1 },      { "σ", "ς", 0 },
        { "Ёлка", "ёлка", 0 },     { "юла", "Яблоко", -1 },  { "жук", "_x", 1 },       { "kit\u2003b", "kit!", 1 },
        { "Kick", "kick", 0 },     { "kit2", "kit10", -1 }, { "a-b", "ab", -1 },
    };
    inEveryLocale ([&] {
        for (const auto& c : cases)
        {
            const juce::String a (juce::CharPointer_UTF8 (c.a)), b (juce::CharPointer_UTF8 (c.b));
            const int r = naturalCompare (a, b), back = naturalCompare (b, a);
            EXPECT_EQ ((r > 0) - (r < 0), c.sign) << c.a << " vs " << c.b;
            EXPECT_EQ ((back > 0) - (back < 0), -c.sign) << c.b << " vs " << c.a;
        }
    });
}

TEST (PresetOrder, PresetsBeyondAsciiListAmongLetters)
{
    presets ({ "ärger.xml", "Zebra.xml", "ёлка.xml", "_x.xml", "Ωmega.xml", "żaba.xml", "B64big.xml", "łoś.xml" });
    juce::StringArray expected;
    // "_x" leads although '_' has a higher code than 'B': punctuation goes before letters. The
    // letters then rise by the code of their capital: B 42, Z 5A, Ä C4, Ł 141, Ż 17B, Ω 3A9, Ё 401
    // (hexadecimal).
    for (const auto* n :
         { "_x.xml", "B64big.xml", "Zebra.xml", "ärger.xml", "łoś.xml", "żaba.xml", "Ωmega.xml", "ёлка.xml" })
        expected.add (juce::CharPointer_UTF8 (n));
    inEveryLocale ([&expected] {
        EXPECT_EQ (listed().joinIntoString ("|"), expected.joinIntoString ("|"));
    });
}

TEST (PresetOrder, PresetsListInNaturalOrderWithoutTheGlobalFiles)
{
    // With no order file the list is purely natural. The hidden preset stays in; only the two
    // global files and the text file drop out.
    presets ({ "kit10.xml", "Kit1.xml", "kit2.xml", "Shortcuts.xml", "MidiLearn.xml", ".hidden.xml" });
    writeText (folder().getChildFile ("notes.txt"), "");
    EXPECT_EQ (listed(), juce::StringArray ({ ".hidden.xml", "Kit1.xml", "kit2.xml", "kit10.xml" }));
}

TEST (PresetOrder, TheOrderFileLeadsAndOthersJoinTheirNeighbours)
{
    presets ({ "A.xml", "AA.xml", "B.xml" });
    // Lines are trimmed, the second "B.xml" and the blank line count for nothing, and "Gone.xml"
    // has no file to list. "AA.xml" is on no line, so it goes in after its natural neighbour
    // "A.xml", giving B, A, AA.
    writeText (folder().getChildFile ("ordre_presets.txt"), "B.xml\r\n  A.xml \r\nB.xml\r\nGone.xml\r\n\r\n");
    EXPECT_EQ (listed(), juce::StringArray ({ "B.xml", "A.xml", "AA.xml" }));
}

TEST (PresetOrder, MovesRewriteTheOrderFile)
{
    presets ({ "A.xml", "B.xml", "C.xml" });
    // The first preset cannot go up, the last cannot go down and an unknown one cannot move. A
    // refused move must not create the order file.
    EXPECT_FALSE (movePresetInOrder (folder(), folder().getChildFile ("A.xml"), -1));
    EXPECT_FALSE (movePresetInOrder (folder(), folder().getChildFile ("C.xml"), 1));
    EXPECT_FALSE (movePresetInOrder (folder(), folder().getChildFile ("D.xml"), 1));
    EXPECT_FALSE (folder().getChildFile ("ordre_presets.txt").exists());

    // The first accepted move writes the whole list, not just the moved name: A B C becomes A C B.
    EXPECT_TRUE (movePresetInOrder (folder(), folder().getChildFile ("C.xml"), -1));
    EXPECT_EQ (orderFile(), "A.xml\r\nC.xml\r\nB.xml\r\n");
    // An offset of 0 is still a move: A goes one place down, from A C B to C A B.
    EXPECT_TRUE (movePresetInOrder (folder(), folder().getChildFile ("A.xml"), 0));
    EXPECT_EQ (listed(), juce::StringArray ({ "C.xml", "A.xml", "B.xml" }));

    // Only the line in the order file changes here; no file is renamed on disk. Z keeps the middle
    // place that A had, although natural order would put it last.
    renamePresetInOrder (folder(), folder().getChildFile ("A.xml"), folder().getChildFile ("Z.xml"));
    EXPECT_EQ (orderFile(), "C.xml\r\nZ.xml\r\nB.xml\r\n");
}
