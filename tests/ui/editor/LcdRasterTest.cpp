// The LCD's raster primitives as pixel grids: shapes, clipping at the edges,
// the 3 x 5 font and its widths, the ring and the needle.
#include "tests/ui/editor/LcdGrid.h"

#include <gtest/gtest.h>

#include <functional>

using tarvo::lcd::Screen;
using tarvo::test::grid;
using tarvo::test::litCount;

namespace
{
// One drawing and the region of the screen it is compared in. The expected text needs h rows of
// exactly w characters, each ended by a line break, since grid() writes them that way.
struct RasterCase
{
    const char* name;
    std::function<void (Screen&)> draw;
    int x, y, w, h;
    const char* expected;
};

// The screen is 128 x 64 and shapes are clipped, not moved: the frame at (-2, -1), 5 x 3, keeps
// only its right column x 2 and its bottom row y 1. Angles start at the right and grow downwards,
// as y does. The first needle lights x 6 to 9 for a centre at 5, leaving the centre itself dark.
const RasterCase kRasterCases[] = {
    { "fill", [] (Screen& s) { s.fill (1, 1, 3, 2, 2); }, 0, 0, 5, 4,
      ".....\n"
      ".###.\n"
      ".###.\n"
      ".....\n" },
    { "frame", [] (Screen& s) { s.frame (0, 0, 4, 3, 1); }, 0, 0, 5, 4,
      "++++.\n"
      "+..+.\n"
      "++++.\n"
      ".....\n" },
    { "frame off the left and top edges keeps its on-screen pixels", [] (Screen& s) { s.frame (-2, -1, 5, 3, 2); },
      0, 0, 4, 3,
      "..#.\n"
      "###.\n"
      "....\n" },
    { "frame off the bottom right corner", [] (Screen& s) { s.frame (125, 62, 5, 4, 2); }, 124, 60, 4, 4,
      "....\n"
      "....\n"
      ".###\n"
      ".#..\n" },
    { "dotted horizontal line", [] (Screen& s) { s.hLine (0, 1, 7, 2, 2); }, 0, 0, 8, 3,
      "........\n"
      "#.#.#.#.\n"
      "........\n" },
    { "vertical line", [] (Screen& s) { s.vLine (1, 0, 3, 1); }, 0, 0, 3, 4,
      ".+.\n"
      ".+.\n"
      ".+.\n"
      "...\n" },
    { "line starting off screen", [] (Screen& s) { s.hLine (-2, 0, 4, 2); }, 0, 0, 4, 1, "##..\n" },
    { "glyphs A and 7", [] (Screen& s) { s.text (0, 0, "a7", 2); }, 0, 0, 8, 5,
      "###.###.\n"
      "#.#...#.\n"
      "###...#.\n"
      "#.#...#.\n"
      "#.#...#.\n" },
    { "signs keep their cells", [] (Screen& s) { s.text (0, 0, "-:/", 1); }, 0, 0, 11, 5,
      "..........+\n"
      ".....+....+\n"
      "+++......+.\n"
      ".....+..+..\n"
      "........+..\n" },
    { "scaled glyph", [] (Screen& s) { s.glyph (0, 0, '1', 2, 2); }, 0, 0, 6, 4,
      "####..\n"
      "####..\n"
      "..##..\n"
      "..##..\n" },
    { "ring", [] (Screen& s) { s.ring (5, 5, 2); }, 0, 0, 11, 11,
      "....###....\n"
      "..##...##..\n"
      ".#.......#.\n"
      ".#.......#.\n"
      "#.........#\n"
      "#.........#\n"
      "#.........#\n"
      ".#.......#.\n"
      ".#.......#.\n"
      "..##...##..\n"
      "....###....\n" },
    { "needle to the right", [] (Screen& s) { s.needle (5, 5, 0.0f, 2); }, 4, 4, 7, 3,
      ".......\n"
      "..####.\n"
      ".......\n" },
    { "needle straight down", [] (Screen& s) { s.needle (2, 2, juce::MathConstants<float>::halfPi, 1); }, 1, 1, 3, 7,
      "...\n"
      "...\n"
      ".+.\n"
      ".+.\n"
      ".+.\n"
      ".+.\n"
      "...\n" },
    { "needle on the diagonal", [] (Screen& s) { s.needle (0, 0, juce::MathConstants<float>::pi / 4, 2); }, 0, 0, 6, 6,
      "......\n"
      ".##...\n"
      ".###..\n"
      "..#...\n"
      "......\n"
      "......\n" },
    { "inverse box with a centred letter", [] (Screen& s) { s.inverse (0, 0, 7, 7, "E", true); }, 0, 0, 7, 7,
      "#######\n"
      "##...##\n"
      "##.####\n"
      "##...##\n"
      "##.####\n"
      "##...##\n"
      "#######\n" },
};
} // namespace

TEST (LcdRaster, PrimitivesDrawTheirPixels)
{
    for (const auto& c : kRasterCases)
    {
        // A new screen for each case keeps leftover pixels out of the next region.
        Screen s;
        c.draw (s);
        EXPECT_EQ (grid (s, c.x, c.y, c.w, c.h), juce::String (c.expected)) << c.name;
        // Without vector mode the shapes exist as pixels only, so the trace list has to stay
        // empty.
        EXPECT_TRUE (s.traces().empty()) << c.name;
    }
}

TEST (LcdRaster, EmptyShapesDrawNothing)
{
    // Zero and negative sizes draw nothing. Row 64 and column 128 are the first ones past the
    // edge, so those two lines have a proper length but no pixel on the screen.
    Screen s;
    s.fill (3, 3, 0, 5, 2);
    s.fill (3, 3, 5, -1, 2);
    s.hLine (3, 3, 0, 2);
    s.vLine (3, 3, -4, 2);
    s.hLine (0, 64, 10, 2);
    s.vLine (128, 0, 10, 2);
    s.frame (5, 5, 0, 0, 2);
    EXPECT_EQ (litCount (s), 0);
}

TEST (LcdRaster, TextWidthCountsCharactersWithoutGlyphs)
{
    Screen s;
    // Each character takes 4 columns and the last gap is left out: 3 x 4 - 1 = 11. Characters
    // without a glyph light nothing but still take their place.
    EXPECT_EQ (s.text (0, 0, " JZ", 2), 11);
    EXPECT_EQ (litCount (s), 0);
    // An empty text has no last gap to take away, so its width is 0 and not -1.
    EXPECT_EQ (s.text (0, 0, "", 2), 0);
    EXPECT_EQ (s.text (0, 10, "ab", 2, 2), 2 * (4 * 2 - 1));
    EXPECT_EQ (s.pixel (0, 10), 2);
    // At scale 2 the second glyph starts at x 8, and its top left dot covers x 8 to 9 and y 10 to
    // 11.
    EXPECT_EQ (s.pixel (9, 11), 2) << "the second glyph starts at 4 x scale";
}

TEST (LcdRaster, FontCoversItsAlphabetOnly)
{
    for (char c : juce::String ("0123456789ABCDEFGHIKLMNOPQRSTUVWXY>.-+:/"))
        EXPECT_NE (tarvo::lcd::glyphFor ((juce::juce_wchar) c), nullptr) << c;
    // The lookup does not fold case: "a" has no glyph here, although text() draws it as "A".
    for (char c : juce::String ("JZ <a,"))
        EXPECT_EQ (tarvo::lcd::glyphFor ((juce::juce_wchar) c), nullptr) << c;
}
