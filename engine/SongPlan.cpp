/*
 * Lays a song's rows out as passages on a timeline counted in steps. The walk begins with a
 * resolved cursor, and each later passage starts where the one before it ends, until one covers
 * the wanted position. A chain takes the same path: its entries become plain rows closed by a
 * loop, so playing it needs no walk of its own.
 */
#include "engine/SongPlan.h"

#include "engine/SongModel.h"

#include <algorithm>

namespace tarvo::seq
{
namespace
{
// A position this close before a passage's end already belongs to the next one: with a passage
// from 0 to 16, 15.9999995 falls into the passage at 16.
constexpr double kTolerance = 1.0e-6;
constexpr int kMaxWalk = 100000;

bool hasOffsetOrLength (const SongRow& row) noexcept { return row.offset != 0 || row.length != 0; }
} // namespace

const Pattern* SongPlan::pattern (int p) const noexcept
{
    return p >= 0 && p < kPlanPatterns ? patterns[(size_t) p].get() : nullptr;
}

double SongPlan::passageLength (int row, int p) const noexcept
{
    const int length = song.rows[std::clamp (row, 0, kSongRows - 1)].length;
    if (length > 0)
        return (double) length;
    return p >= 0 && p < kPlanPatterns ? loopLengths[(size_t) p] : 0.0;
}

namespace songwalk
{
SongPassage from (const SongPlan& plan, const SongPlayer& cursor, double start)
{
    SongPassage p;
    p.cursor = cursor;
    // Resolving moves the passage's own cursor, so it stands on the pattern row and not on the
    // control row it may have started from.
    p.pattern = resolve (plan.song, p.cursor);
    p.start = start;
    p.origin = start;
    p.length = p.pattern >= 0 ? plan.passageLength (p.cursor.row, p.pattern) : 0.0;
    return p;
}

SongPassage next (const SongPlan& plan, const SongPassage& current)
{
    auto cursor = current.cursor;
    // Read before forward changes the cursor; below 2 means that no repetition of this row is
    // left.
    const bool lastRepetition = cursor.remaining < 2;
    forward (cursor);
    auto n = from (plan, cursor, current.start + current.length);
    // A row without offset or length that starts at 32 and repeats a 16-step pattern gives starts
    // 32, 48, 64, all with origin 32. An offset or a length makes each repetition start the
    // pattern afresh.
    if (n.pattern >= 0 && ! lastRepetition && ! hasOffsetOrLength (plan.song.rows[n.cursor.row]))
        n.origin = current.origin; // the same run: the pattern plays on
    return n;
}

bool at (const SongPlan& plan, double position, SongPassage& out)
{
    auto p = from (plan, SongPlayer {}, 0.0);
    // An endless loop never ends by itself, so the count bounds the walk; a passage of length 0
    // stops it because it would never advance.
    for (int n = 0; n < kMaxWalk && p.pattern >= 0 && p.length > 0.0; ++n)
    {
        if (p.start + p.length - kTolerance > position)
        {
            out = p;
            return true;
        }
        p = next (plan, p);
    }
    return false;
}

RowInfo rowInfo (const Song& song, int row)
{
    const auto& r = song.rows[std::clamp (row, 0, kSongRows - 1)];
    RowInfo info;
    info.startOffset = r.offset;
    info.length = r.length;
    info.tempo = r.tempo;
    info.mutes = r.mutes;
    return info;
}
} // namespace songwalk

namespace chainsong
{
int playedEntries (const int* entries, int count, int* played) noexcept
{
    count = std::clamp (count, 0, kMaxEntries);
    int n = 0;
    // Entries 5 5 7 5 keep indices 0, 2 and 3 here; the loop below then drops 3, since its 5 runs
    // on into the first entry. One entry is left even when all are equal.
    for (int i = 0; i < count; ++i)
        if (n == 0 || entries[i] != entries[played[n - 1]])
            played[n++] = i;
    while (n > 1 && entries[played[n - 1]] == entries[played[0]])
        --n;
    return n;
}

int rowOf (const int* entries, int count, int at) noexcept
{
    int played[kMaxEntries];
    const int n = playedEntries (entries, count, played);
    int row = 0;
    // Finds the last played entry at or before `at`: in 5 5 7 5, entry 1 gives row 0 and entry 2
    // gives row 1.
    for (int r = 0; r < n; ++r)
        if (played[r] <= at)
            row = r;
    // Entries after the last played one repeat the first.
    return n > 0 && at > played[n - 1] && entries[std::clamp (at, 0, count - 1)] == entries[played[0]] ? 0 : row;
}

Song of (const int* entries, int count) noexcept
{
    int played[kMaxEntries];
    const int n = playedEntries (entries, count, played);
    Song song;
    song.count = 0;
    for (int r = 0; r < n; ++r)
    {
        song.rows[r].pattern = (int16_t) std::clamp (entries[played[r]], 0, kPlanPatterns - 1);
        song.rows[r].repetitions = 1;
    }
    song.count = n;
    SongRow loop; // an endless LOOP back to row 1
    loop.pattern = -1;
    loop.repetitions = 0;
    loop.target = 0;
    // The loop row comes on top of the entries, so a full chain of 64 takes 65 rows and an empty
    // one has just this row.
    song.rows[song.count++] = loop;
    return song;
}
} // namespace chainsong
} // namespace tarvo::seq
