#pragma once

#include "engine/Pattern.h"
#include "engine/Song.h"

#include <array>
#include <cstdint>
#include <memory>

namespace tarvo::seq
{
constexpr int kPlanPatterns = 128;

// A song as the audio thread plays it: the rows and a copy of every pattern it
// may need, with their loop lengths. Built on the message thread (or the
// host's during a state load) and never changed once handed to the sequencer;
// plans share the copies of patterns that did not change.
struct SongPlan
{
    Song song {};
    std::array<std::shared_ptr<const Pattern>, kPlanPatterns> patterns {};
    std::array<double, kPlanPatterns> loopLengths {};
    // A chain's plan: the row whose pattern, once it plays, starts the walk; -1 none.
    int startRow = -1;
    // The hand-over that made it (set by the sequencer).
    uint32_t generation = 0;

    // The copy of pattern p, null when the plan holds none.
    const Pattern* pattern (int p) const noexcept;
    // A passage of `row` playing `p`: the row's length, else the pattern's loop length.
    double passageLength (int row, int p) const noexcept;
};

// One passage of a song on the timeline: the cursor resolved on its row, its
// pattern (-1: the song ends there), start and length in steps, and the start
// of its run (the row start the pattern's phase counts from).
struct SongPassage
{
    SongPlayer cursor {};
    int pattern = -1;
    double start = 0.0, length = 0.0, origin = 0.0;
};

// Passage walking. Any thread; no allocation.
namespace songwalk
{
// The passage a cursor stands on, starting at `start` as a run of its own.
SongPassage from (const SongPlan& plan, const SongPlayer& cursor, double start);
// The passage after `current`; its origin stays that of current's run while
// the same row repeats without an offset or a length.
SongPassage next (const SongPlan& plan, const SongPassage& current);
// The passage that holds `position`, walking from row 1 (at most 100000
// passages); false when the song ends before it.
bool at (const SongPlan& plan, double position, SongPassage& out);
// The row data a passage hands to the sequencer.
RowInfo rowInfo (const Song& song, int row);
} // namespace songwalk

// A pattern chain played as a song: its entries one passage each, in a circle;
// repeated neighbours (also across the end) play as one passage. Any thread.
namespace chainsong
{
constexpr int kMaxEntries = 64;
// The index in `entries` of each entry that plays (at most kMaxEntries), and their number.
int playedEntries (const int* entries, int count, int* played) noexcept;
// The row of the song that plays entry `at`.
int rowOf (const int* entries, int count, int at) noexcept;
// The song: one row per played entry, then an endless loop back to row 1.
Song of (const int* entries, int count) noexcept;
} // namespace chainsong
} // namespace tarvo::seq
