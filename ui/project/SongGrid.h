#pragma once

#include "engine/SongModel.h"

#include <juce_graphics/juce_graphics.h>

#include <array>
#include <optional>

// Where the SONG page draws the song: a header line, then one 22-pixel line
// per song row with its number, its field cells and its sixteen mute boxes.
// Pure geometry in window pixels; any thread.
namespace tarvo::ui::project
{
using SongField = seq::SongField;

constexpr int kSongLine = 22;    // header and rows
constexpr int kSongRowColumn = 56; // the row numbers
constexpr int kSongMuteLeft = 510; // the mute column starts here, after the six fields
constexpr int kSongTracks = 16;

// The fields in column order, and the widths of all but the last (the mutes take the rest).
constexpr std::array<SongField, 7> kSongColumns { SongField::pattern, SongField::target, SongField::repetitions,
                                                  SongField::offset,  SongField::length, SongField::tempo,
                                                  SongField::mutes };
constexpr std::array<int, 6> kSongWidths { 96, 90, 70, 64, 64, 70 };

// The SONG page's cursor: a field of a row, and the first row shown.
struct SongCursor
{
    int row = 0;
    int first = 0;
    SongField field = SongField::pattern;
};

// Rows shown in an area of that height, below the header: max(h / 22, 2) - 1.
int visibleSongRows (int height);
// Keeps the cursor inside a song of `rowCount` rows and its row among the `visible` shown.
void followCursor (SongCursor& cursor, int rowCount, int visible);
// Moves the cursor row by `rows`, within the song; the rows shown follow it.
void moveSongCursor (SongCursor& cursor, int rows, int rowCount, int visible);
// Moves the rows shown by `rows`, within the song; the cursor stays on its row, shown or not.
void scrollSongRows (SongCursor& cursor, int rows, int rowCount, int visible);
// Keeps the cursor row inside the song and the rows shown from running past its end.
void keepSongView (SongCursor& cursor, int rowCount, int visible);

// One cell of the grid.
struct SongCell
{
    int row = 0;
    SongField field = SongField::pattern;
};

// The grid in `area`, from row `first`, of a song of `rowCount` rows.
struct SongGrid
{
    juce::Rectangle<int> area;
    int first = 0;
    int rowCount = 1;

    int visible() const { return visibleSongRows (area.getHeight()); }
    // Whether a row has a line: from `first`, at most `visible()` rows, inside the song.
    bool shows (int row) const;
    int rowTop (int row) const { return area.getY() + kSongLine * (1 + row - first); }
    // The rows shown, as [begin, end).
    int end() const;
    // A field's column on the line at `top`, cut to the area.
    juce::Rectangle<int> column (SongField field, int top) const;
    // The cell of a field on a shown row, cut to the area; empty otherwise.
    juce::Rectangle<int> cell (int row, SongField field) const;
    // The mute box of a track on a shown row; empty otherwise or without a mute column.
    juce::Rectangle<int> muteBox (int row, int track) const;
    // The cell holding a point, rows in order and fields in column order; none outside.
    std::optional<SongCell> cellAt (juce::Point<int> p) const;
    // The first mute box of a row holding a point, -1 none.
    int muteAt (int row, juce::Point<int> p) const;
};
} // namespace tarvo::ui::project
