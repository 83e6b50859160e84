// The SONG page's grid as pure geometry: rows shown by height, the cursor
// rule, cells, mute boxes and which cell holds a point.
#include "ui/project/SongGrid.h"

#include <gtest/gtest.h>

using namespace tarvo::ui::project;
using R = juce::Rectangle<int>;
using F = SongField;

namespace
{
// The right edge is at 14 + 1160 = 1174 and the bottom at 50 + 220 = 270; both are exclusive, and
// the expected cells below rest on them.
const R kBody (14, 50, 1160, 220);

SongGrid gridOf (R area, int first = 0, int rows = 99) { return { area, first, rows }; }
} // namespace

TEST (SongGrid, RowsShownByHeight)
{
    const struct
    {
        // One 22-pixel line goes to the header and at least one row is kept: 65 / 22 gives 2 lines
        // and so 1 row, 66 gives 3 lines and 2 rows, while 0 and 43 fall back to 1.
        int height, rows;
    } cases[] = { { 0, 1 }, { 43, 1 }, { 60, 1 }, { 65, 1 }, { 66, 2 }, { 220, 9 }, { 551, 24 } };
    for (const auto& c : cases)
        EXPECT_EQ (visibleSongRows (c.height), c.rows) << c.height;
}

TEST (SongGrid, TheCursorRowStaysInTheSongAndInView)
{
    SongCursor c;
    c.row = 30;
    // Nine rows are in view, so the smallest scroll that shows row 30 starts at 30 - 9 + 1 = 22.
    followCursor (c, 99, 9);
    EXPECT_EQ (c.first, 22) << "row 30 becomes the last row shown";
    c.row = 2;
    followCursor (c, 99, 9);
    EXPECT_EQ (c.first, 2) << "row 2 becomes the first row shown";
    c.row = 5;
    followCursor (c, 99, 9);
    EXPECT_EQ (c.first, 2) << "a row in view scrolls nothing";

    // Both the row and the first row are stale here: five rows fit in nine lines, so the row is
    // cut to 4 and the scroll returns to 0.
    c = { 30, 22, F::tempo };
    followCursor (c, 5, 9);
    EXPECT_EQ (c.row, 4) << "the cursor follows a song that shrank";
    EXPECT_EQ (c.first, 0);
    // An empty song has no valid row, so a negative row must settle on 0 and not on -1.
    c = { -3, 4, F::tempo };
    followCursor (c, 0, 9);
    EXPECT_EQ (c.row, 0);
    EXPECT_EQ (c.first, 0);
    EXPECT_EQ (c.field, F::tempo) << "the field stays";
}

TEST (SongGrid, CellsAndMuteBoxesOfShownRows)
{
    // Rows 3 to 11 fill the nine lines, so the exclusive end is 12, although the song goes on to
    // row 19.
    const auto g = gridOf (kBody, 3, 20);
    EXPECT_EQ (g.end(), 12);
    const struct
    {
        F field;
        R cell;
    } cells[] = { { F::pattern, { 70, 72, 96, 22 } },   { F::target, { 166, 72, 90, 22 } },
                  { F::repetitions, { 256, 72, 70, 22 } }, { F::offset, { 326, 72, 64, 22 } },
                  { F::length, { 390, 72, 64, 22 } },   { F::tempo, { 454, 72, 70, 22 } },
                  { F::mutes, { 524, 72, 650, 22 } } };
    for (const auto& c : cells)
        EXPECT_EQ (g.cell (3, c.field), c.cell) << (int) c.field;
    // Row 11 is eight lines under row 3: 72 + 8 * 22 = 248.
    EXPECT_EQ (g.cell (11, F::pattern), R (70, 248, 96, 22)) << "the ninth row shown";
    EXPECT_TRUE (g.cell (2, F::pattern).isEmpty()) << "above the first row shown";
    EXPECT_TRUE (g.cell (12, F::pattern).isEmpty()) << "below the rows shown";
    EXPECT_TRUE (g.cell (3, (F) 7).isEmpty());

    // 650 / 16 = 40.625 pixels a track.
    EXPECT_EQ (g.muteBox (3, 0), R (526, 75, 37, 16));
    // Each box starts two pixels into its track's share, whose start is rounded: 524 + 40.625
    // gives 565, so the box starts at 567.
    EXPECT_EQ (g.muteBox (3, 1), R (567, 75, 37, 16));
    EXPECT_EQ (g.muteBox (3, 15), R (1135, 75, 37, 16));
    EXPECT_TRUE (g.muteBox (3, 16).isEmpty());
    EXPECT_TRUE (g.muteBox (12, 0).isEmpty());

    const auto fewRows = gridOf (kBody, 0, 2);
    EXPECT_EQ (fewRows.end(), 2);
    EXPECT_TRUE (fewRows.cell (2, F::pattern).isEmpty()) << "no line past the song";
}

TEST (SongGrid, NoMuteColumnBelow510Pixels)
{
    // The mute column starts 510 pixels into the body, so at exactly 510 it still has no width.
    for (int w : { 300, 509, 510 })
    {
        const auto g = gridOf (kBody.withWidth (w));
        EXPECT_TRUE (g.cell (0, F::mutes).isEmpty()) << w;
        for (int t = 0; t < kSongTracks; ++t)
            EXPECT_TRUE (g.muteBox (0, t).isEmpty()) << w << " track " << t;
        // The last pixel inside the body, on row 0's line.
        const auto hit = g.cellAt ({ 14 + w - 1, 80 });
        EXPECT_TRUE (! hit || hit->field != F::mutes) << w;
    }
    const auto narrow = gridOf (kBody.withWidth (300));
    // The body ends at 14 + 300 = 314, which leaves 314 - 256 = 58 pixels; the next column would
    // start at 326, past that edge.
    EXPECT_EQ (narrow.cell (0, F::repetitions), R (256, 72, 58, 22)) << "a column cut to the width left";
    EXPECT_TRUE (narrow.cell (0, F::offset).isEmpty());
    EXPECT_EQ (gridOf (kBody.withWidth (526)).muteBox (0, 0), R (526, 75, 0, 16)) << "one pixel a track: boxes of no width";
}

TEST (SongGrid, TheCellHoldingAPoint)
{
    const auto g = gridOf (kBody, 0, 3); // rows 0..2 on lines at 72, 94, 116
    // The points sit on both sides of the borders: a cell owns its left and top edge but not its
    // right and bottom one, so x 165 is still the pattern and 166 is the target.
    const struct
    {
        int x, y;
        int row; // -1 no cell
        F field;
    } cases[] = {
        { 69, 80, -1, F::pattern },   // the row numbers
        { 70, 80, 0, F::pattern },    { 165, 80, 0, F::pattern }, { 166, 80, 0, F::target },
        { 255, 93, 0, F::target },    { 256, 94, 1, F::repetitions }, { 326, 100, 1, F::offset },
        { 390, 100, 1, F::length },   { 453, 100, 1, F::length }, { 454, 137, 2, F::tempo },
        { 524, 116, 2, F::mutes },    { 1173, 116, 2, F::mutes },
        { 1174, 116, -1, F::pattern }, // right of the page body
        { 100, 71, -1, F::pattern },   // the header line
        { 100, 138, -1, F::pattern },  // below the song's last row
    };
    for (const auto& c : cases)
    {
        const auto hit = g.cellAt ({ c.x, c.y });
        // This must stop the test on a mismatch; the guard below then skips only the points that
        // rightly hit nothing.
        ASSERT_EQ (hit.has_value(), c.row >= 0) << c.x << "," << c.y;
        if (hit)
        {
            EXPECT_EQ (hit->row, c.row) << c.x << "," << c.y;
            EXPECT_EQ (hit->field, c.field) << c.x << "," << c.y;
        }
    }
    EXPECT_EQ (g.muteAt (0, { 530, 80 }), 0);
    // Track 0's box covers x 526 to 562 and track 1's starts at 567, so 565 belongs to neither.
    EXPECT_EQ (g.muteAt (0, { 565, 80 }), -1) << "between two boxes";
    EXPECT_EQ (g.muteAt (0, { 1140, 80 }), 15);
    EXPECT_EQ (g.muteAt (1, { 530, 80 }), -1) << "the box of another row";
}
