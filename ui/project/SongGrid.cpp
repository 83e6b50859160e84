/*
 * Works out which song rows are in view and where their cells and mute boxes lie, without drawing
 * anything. The free functions move a SongCursor: followCursor() brings the view to the cursor,
 * while keepSongView() only holds both inside the song. SongGrid turns rows and fields into
 * rectangles, and its hit tests search those same rectangles, so a click matches what the grid
 * describes.
 */
#include "ui/project/SongGrid.h"

#include <algorithm>

namespace tarvo::ui::project
{
namespace
{
// Adds up 56 + 96 + 90 + 70 + 64 + 64 + 70 = 510, so changing a width without kSongMuteLeft stops
// the build.
constexpr int muteColumnLeft()
{
    int left = kSongRowColumn;
    for (int w : kSongWidths)
        left += w;
    return left;
}
static_assert (muteColumnLeft() == kSongMuteLeft, "the mute column follows the six fields");
} // namespace

// A height of 220 gives 10 lines, less the header 9 rows; even a height of 0 gives one row.
int visibleSongRows (int height) { return std::max (height / kSongLine, 2) - 1; }

void followCursor (SongCursor& c, int rowCount, int visible)
{
    const int n = std::max (1, rowCount);
    c.row = std::clamp (c.row, 0, n - 1);
    // Scrolls just far enough: with 20 rows, 5 visible and first at 3, cursor row 12 gives first
    // 8, and row 2 seen from first 6 gives first 2. The second branch also pulls the view back
    // when the song has become shorter.
    if (c.row - visible >= c.first)
        c.first = c.row - visible + 1;
    else
        c.first = std::min (c.first, std::max (0, std::min (c.row, n - visible)));
}

void moveSongCursor (SongCursor& c, int rows, int rowCount, int visible)
{
    const int n = std::max (1, rowCount);
    // A step is limited to the song's length before it is added, so a huge jump cannot overflow.
    // In 8 rows, row 3 plus 1000 becomes 11, which followCursor() cuts to 7.
    c.row = std::clamp (c.row, 0, n - 1) + std::clamp (rows, -n, n);
    followCursor (c, n, visible);
}

void scrollSongRows (SongCursor& c, int rows, int rowCount, int visible)
{
    const int n = std::max (1, rowCount);
    c.first += std::clamp (rows, -n, n);
    keepSongView (c, n, visible);
}

void keepSongView (SongCursor& c, int rowCount, int visible)
{
    const int n = std::max (1, rowCount);
    c.row = std::clamp (c.row, 0, n - 1);
    c.first = std::clamp (c.first, 0, std::max (0, n - visible));
}

bool SongGrid::shows (int row) const { return row >= first && row < end(); }

int SongGrid::end() const { return std::min (first + visible(), rowCount); }

juce::Rectangle<int> SongGrid::column (SongField field, int top) const
{
    const auto found = std::find (kSongColumns.begin(), kSongColumns.end(), field);
    if (found == kSongColumns.end())
        return {};
    const auto c = (size_t) std::distance (kSongColumns.begin(), found);
    int left = kSongRowColumn;
    for (size_t i = 0; i < c; ++i)
        left += kSongWidths[i];
    // The mutes have no width of their own and take what is left, which is negative in a narrow
    // area and is then cut to zero.
    const int width = c < kSongWidths.size() ? kSongWidths[c] : area.getWidth() - left;
    const juce::Rectangle<int> line (area.getX(), top, area.getWidth(), kSongLine);
    return line.getIntersection ({ area.getX() + left, top, std::max (0, width), kSongLine });
}

juce::Rectangle<int> SongGrid::cell (int row, SongField field) const
{
    return shows (row) ? column (field, rowTop (row)) : juce::Rectangle<int>();
}

juce::Rectangle<int> SongGrid::muteBox (int row, int track) const
{
    const int room = area.getWidth() - kSongMuteLeft;
    if (! shows (row) || track < 0 || track >= kSongTracks || room <= 0)
        return {};
    // An area 830 wide leaves 320, so 20 per track: a box 16 wide with 2 pixels free on either
    // side.
    const float slot = (float) room / (float) kSongTracks;
    const float x = (float) (area.getX() + kSongMuteLeft) + (float) track * slot + 2.0f;
    return { juce::roundToInt (x), rowTop (row) + 3, juce::roundToInt (std::max (slot - 4.0f, 0.0f)), 16 };
}

std::optional<SongCell> SongGrid::cellAt (juce::Point<int> p) const
{
    for (int row = first; row < end(); ++row)
        for (const auto field : kSongColumns)
            if (cell (row, field).contains (p))
                return SongCell { row, field };
    return std::nullopt;
}

int SongGrid::muteAt (int row, juce::Point<int> p) const
{
    for (int track = 0; track < kSongTracks; ++track)
        if (muteBox (row, track).contains (p))
            return track;
    return -1;
}
} // namespace tarvo::ui::project
