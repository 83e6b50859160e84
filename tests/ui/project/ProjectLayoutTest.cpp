/*
 * Checks the rectangles that layOut gives for a window size, a page and a pattern bank: exact
 * numbers at 1188 x 655, general rules at other sizes. layOut is called directly with plain
 * numbers, so no editor window is opened, and each test builds its own layouts. Buttons are asked
 * for by id, so the last test checks that the ids are unique. Moving a zone on purpose means new
 * numbers here, sometimes in more than one test.
 */
#include "ui/project/ProjectLayout.h"

#include <gtest/gtest.h>

using namespace tarvo::ui::project;
using R = juce::Rectangle<int>;

namespace
{
// The editor's project window at its opening size.
constexpr int kW = 1188, kH = 655;

// A button and the exact rectangle it must have. An empty {} equals R (0, 0, 0, 0) and asks for a
// button that has no place on that page.
struct Zone
{
    const char* id;
    R zone;
};

void expectButtons (const Layout& l, std::initializer_list<Zone> zones, const char* page)
{
    for (const auto& z : zones)
        EXPECT_EQ (l.button (z.id), z.zone) << page << " " << z.id;
}
} // namespace

// Across, the numbers chain from the 14-pixel margin: the first tab ends at 14 + 110 = 124 and the
// next starts 6 later at 130. The last one ends at 548, the status starts 12 after it, and 560 +
// 614 = 1174 is 1188 less the margin.
TEST (ProjectLayout, FrameTabsAndStripsAtTheEditorsSize)
{
    const auto l = layOut (kW, kH, Page::song, 0);
    const R tabs[] = { { 14, 14, 110, 30 }, { 130, 14, 80, 30 }, { 216, 14, 110, 30 }, { 332, 14, 130, 30 },
                       { 468, 14, 80, 30 } };
    for (int p = 0; p < kPages; ++p)
        EXPECT_EQ (l.tabs[(size_t) p], tabs[p]) << kTabLabels[(size_t) p];
    EXPECT_EQ (l.status, R (560, 14, 614, 30)) << "no LIGHT / DARK on SONG: the rest of the band";
    EXPECT_EQ (l.pageArea, R (14, 50, 1160, 591));
    EXPECT_EQ (l.strip, R (14, 611, 1160, 30));
    EXPECT_EQ (l.body, R (14, 50, 1160, 551));
    EXPECT_EQ (l.content, R (14, 80, 1160, 521));
    // loadSample and songMode share the corner (14, 611): buttons of the SAMPLES strip get zones
    // on SONG too, so having a zone does not mean that a button is shown.
    expectButtons (l,
                   { { "close", { 1084, 611, 90, 30 } },
                     { "songMode", { 14, 611, 150, 30 } },
                     { "minus", { 172, 611, 44, 30 } },
                     { "plus", { 224, 611, 44, 30 } },
                     { "rowIns", { 276, 611, 88, 30 } },
                     { "playRow", { 468, 611, 110, 30 } },
                     { "songStop", { 586, 611, 88, 30 } },
                     { "songExport", { 970, 611, 106, 30 } },
                     { "loadSample", { 14, 611, 140, 30 } },
                     { "smpPrev", { 464, 611, 140, 30 } },
                     { "smpBank", { 764, 611, 140, 30 } },
                     { "inverser", {} },
                     { "save", {} },
                     { "midiLoad", {} },
                     { "defauts", {} } },
                   "SONG");
}

TEST (ProjectLayout, SongButtonsStopShortOfClose)
{
    constexpr const char* kSong[] = { "songMode", "minus",    "plus",      "rowIns",    "rowDel",    "playRow",
                                      "songStop", "songCopy", "songClear", "songPaste", "songExport" };
    for (int w : { 400, 900, kW, 1300, 2000 })
    {
        const auto l = layOut (w, kH, Page::song, 0);
        // expanded (7, 0) widens CLOSE by 7 pixels on each side, so a song button must end at
        // least 7 before it. At 1188 songExport ends at 970 + 106 = 1076 and CLOSE starts at 1084.
        // A button squeezed to no width passes, since an empty rectangle intersects nothing.
        const auto close = l.button ("close");
        for (auto* id : kSong)
            EXPECT_FALSE (l.button (id).intersects (close.expanded (7, 0))) << w << " " << id << " "
                                                                             << l.button (id).toString();
    }
    EXPECT_EQ (layOut (1300, kH, Page::song, 0).button ("songExport"), R (970, 611, 130, 30)) << "room enough: full width";
}

TEST (ProjectLayout, SamplesRowsAreLaidOnEveryPage)
{
    for (int p = 0; p < kPages; ++p)
    {
        const auto l = layOut (kW, kH, (Page) p, 0);
        EXPECT_EQ (l.sampleList, R (14, 78, 832, 467));
        EXPECT_EQ (l.sampleDetail, R (862, 78, 312, 467));
        // Sample rows are 26 apart, so row 15 is at 104 + 15 * 26 = 494. Bank rows run down two
        // columns of 24, 18 apart: row 24 is back at the top, and row 47 is at 104 + 23 * 18 =
        // 518.
        EXPECT_EQ (l.sampleRows[0], R (14, 104, 832, 26));
        EXPECT_EQ (l.sampleRows[15], R (14, 494, 832, 26));
        EXPECT_EQ (l.bankRows[0], R (14, 104, 408, 18));
        EXPECT_EQ (l.bankRows[24], R (430, 104, 408, 18));
        EXPECT_EQ (l.bankRows[47], R (430, 518, 408, 18));
        EXPECT_EQ (l.button ("smpNext"), R (614, 611, 140, 30)) << "strip buttons are laid on every page";
    }
}

TEST (ProjectLayout, ProjectPageColumns)
{
    const auto l = layOut (kW, kH, Page::project, 0);
    EXPECT_EQ (l.status, R (560, 14, 462, 30)) << "the status text stops 12 short of LIGHT / DARK";
    EXPECT_EQ (l.presetColumn, R (14, 80, 386, 521));
    EXPECT_EQ (l.patternColumn, R (414, 80, 386, 521));
    EXPECT_EQ (l.soundColumn, R (814, 80, 360, 521));
    EXPECT_EQ (l.presetList, R (14, 110, 386, 453));
    EXPECT_EQ (l.nameField, R (814, 132, 360, 30));
    EXPECT_TRUE (l.patchSummary);
    EXPECT_EQ (l.patchHeader, R (814, 350, 360, 30));
    EXPECT_EQ (l.sources, R (814, 380, 360, 30));
    EXPECT_EQ (l.soundList, R (814, 416, 360, 147));
    // Cells are numbered down two columns of eight, so cell 9 is the second on the right, at 110 +
    // 28 = 138; track cell 9 is likewise at 414 + 22 = 436. patternCells is indexed by the
    // pattern's number in the whole project, not by its place in the bank.
    EXPECT_EQ (l.patternCells[0], R (414, 110, 186, 25));
    EXPECT_EQ (l.patternCells[9], R (614, 138, 186, 25));
    EXPECT_TRUE (l.patternCells[16].isEmpty()) << "only the shown bank's cells";
    EXPECT_EQ (l.trackCells[0], R (414, 414, 189, 22));
    EXPECT_EQ (l.trackCells[9], R (607, 436, 189, 22));
    expectButtons (l,
                   { { "inverser", { 1034, 14, 140, 26 } },
                     { "presDown", { 336, 80, 64, 26 } },
                     { "presUp", { 286, 80, 44, 26 } },
                     { "loadAll", { 14, 571, 124, 30 } },
                     { "loadKit", { 144, 571, 124, 30 } },
                     { "loadPat", { 274, 571, 126, 30 } },
                     { "save", { 814, 172, 176, 30 } },
                     { "saveAs", { 998, 172, 176, 30 } },
                     { "rename", { 814, 210, 176, 30 } },
                     { "export", { 998, 210, 176, 30 } },
                     { "saveSound", { 814, 571, 114, 30 } },
                     { "playSon", { 936, 571, 114, 30 } },
                     { "loadSound", { 1058, 571, 116, 30 } },
                     { "patchDown", { 1110, 350, 64, 26 } },
                     { "patchUp", { 1060, 350, 44, 26 } },
                     { "srcMes", { 814, 380, 93, 30 } },
                     { "srcPres", { 913, 380, 72, 30 } },
                     { "srcUsine", { 991, 380, 72, 30 } },
                     { "srcTri", { 1069, 380, 105, 30 } },
                     { "close", { 1084, 611, 90, 30 } },
                     { "defauts", {} },
                     { "midiPickup", {} } },
                   "PROJECT");

    // The last argument is the bank, counted from 0 with sixteen patterns each: bank 5 starts at
    // pattern 5 * 16 = 80, which takes the place cell 0 has for bank 0.
    const auto lower = layOut (kW, 500, Page::project, 5);
    EXPECT_FALSE (lower.patchSummary) << "no room for the save summary";
    EXPECT_EQ (lower.patternCells[80], R (414, 110, 186, 25)) << "the cells of bank 6 (index 5)";
    EXPECT_TRUE (lower.patternCells[0].isEmpty());
}

TEST (ProjectLayout, ShortcutsAndMidiPages)
{
    const auto keys = layOut (kW, kH, Page::shortcuts, 0);
    EXPECT_EQ (keys.keyboardPlate, R (14, 84, 1160, 449)) << "the plate stays inside the content area";
    expectButtons (keys,
                   { { "defauts", { 14, 571, 180, 30 } },
                     { "dispo", { 204, 571, 150, 30 } },
                     { "inverser", { 1034, 14, 140, 26 } },
                     { "save", {} } },
                   "SHORTCUTS");

    // The same size on another page: keyboardPlate, dispo and inverser, filled on SHORTCUTS, must
    // be empty here.
    const auto midi = layOut (kW, kH, Page::midi, 0);
    EXPECT_EQ (midi.profileList, R (14, 110, 712, 449));
    EXPECT_EQ (midi.profileName, R (740, 110, 434, 30));
    EXPECT_EQ (midi.midiInfo, R (740, 150, 434, 409));
    EXPECT_TRUE (midi.keyboardPlate.isEmpty());
    expectButtons (midi,
                   { { "midiLoad", { 14, 571, 170, 30 } },
                     { "midiSave", { 194, 571, 200, 30 } },
                     { "midiDelete", { 404, 571, 110, 30 } },
                     { "midiPickup", { 524, 571, 170, 30 } },
                     { "inverser", {} },
                     { "dispo", {} } },
                   "MIDI");
}

TEST (ProjectLayout, NarrowWindowsGiveTabsWhatIsLeftAndNothingANegativeSize)
{
    const auto narrow = layOut (450, kH, Page::project, 0);
    // The band ends at 450 - 14 = 436, so the fourth tab gets 436 - 332 = 104 of its usual 130 and
    // the fifth gets nothing.
    EXPECT_EQ (narrow.tabs[3], R (332, 14, 104, 30)) << "SHORTCUTS gets what is left of the band";
    EXPECT_EQ (narrow.tabs[4].getWidth(), 0);
    EXPECT_EQ (narrow.status.getWidth(), 0);

    const auto nonNegative = [] (const R& r) { return r.getWidth() >= 0 && r.getHeight() >= 0; };
    // Some sizes are below the two margins together, 28 pixels, where a plain subtraction goes
    // negative: 20 - 28 = -8. A width of 29 leaves a single pixel.
    for (int w : { 0, 7, 20, 29, 60, 150, 300, 700 })
        for (int h : { 0, 9, 28, 50, 120, 300 })
            for (int p = 0; p < kPages; ++p)
            {
                const auto l = layOut (w, h, (Page) p, 7);
                // In a failure message, rect 0 to 19 are the zones named here in order and 20 is
                // the first tab; buttons, rows and cells follow. ASSERT_TRUE ends the test at the
                // first bad rectangle, so one fault does not flood the report.
                std::vector<R> all { l.tabBand, l.status, l.pageArea, l.strip, l.body, l.content,
                                     l.sampleList, l.sampleDetail, l.keyboardPlate, l.profileList, l.profileName,
                                     l.midiInfo, l.presetColumn, l.patternColumn, l.soundColumn, l.presetList,
                                     l.nameField, l.patchHeader, l.sources, l.soundList };
                all.insert (all.end(), l.tabs.begin(), l.tabs.end());
                all.insert (all.end(), l.buttons.begin(), l.buttons.end());
                all.insert (all.end(), l.sampleRows.begin(), l.sampleRows.end());
                all.insert (all.end(), l.bankRows.begin(), l.bankRows.end());
                all.insert (all.end(), l.patternCells.begin(), l.patternCells.end());
                all.insert (all.end(), l.trackCells.begin(), l.trackCells.end());
                for (size_t i = 0; i < all.size(); ++i)
                    ASSERT_TRUE (nonNegative (all[i])) << w << " x " << h << " page " << p << " rect " << i << " "
                                                       << all[i].toString();
            }
}

TEST (ProjectLayout, ButtonsAreFoundById)
{
    EXPECT_EQ (buttonIndex ("inverser"), 0);
    EXPECT_EQ (buttonIndex ("close"), 25);
    EXPECT_EQ (buttonIndex ("songExport"), 42);
    EXPECT_EQ (buttonIndex ("UP"), -1) << "labels are not ids";
    // Looking up an entry's own id must lead back to its index. If two entries shared an id, both
    // lookups would give the same answer and at least one of them would fail.
    for (int i = 0; i < kButtonCount; ++i)
        EXPECT_EQ (buttonIndex (kButtons[(size_t) i].id), i) << "ids are unique: " << kButtons[(size_t) i].id;
}
