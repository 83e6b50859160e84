#include "engine/SongPlan.h"

#include "engine/SongModel.h"

#include <algorithm>

namespace tarvo::seq
{
namespace
{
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
    p.pattern = resolve (plan.song, p.cursor);
    p.start = start;
    p.origin = start;
    p.length = p.pattern >= 0 ? plan.passageLength (p.cursor.row, p.pattern) : 0.0;
    return p;
}

SongPassage next (const SongPlan& plan, const SongPassage& current)
{
    auto cursor = current.cursor;
    const bool lastRepetition = cursor.remaining < 2;
    forward (cursor);
    auto n = from (plan, cursor, current.start + current.length);
    if (n.pattern >= 0 && ! lastRepetition && ! hasOffsetOrLength (plan.song.rows[n.cursor.row]))
        n.origin = current.origin; // the same run: the pattern plays on
    return n;
}

bool at (const SongPlan& plan, double position, SongPassage& out)
{
    auto p = from (plan, SongPlayer {}, 0.0);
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
} // namespace tarvo::seq
