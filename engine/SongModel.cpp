/*
 * Classifies and clamps song rows and moves a cursor through them. Resolving follows jump and loop
 * rows until the cursor rests on a pattern row or the song ends or halts; forward then uses up one
 * passage of that row. The two alternate: forward may leave the cursor on a control row or past
 * the last row, which the next resolve settles. All playing state is in the cursor, and the song
 * is only read.
 */
#include "engine/SongModel.h"

#include <algorithm>

namespace tarvo::seq
{
namespace
{

// The move of a LOOP row `i` with r passes: where play goes next, the stack updated.
int loopMove (SongPlayer& p, int i, int r, int target)
{
    // An endless loop never touches the stack.
    if (r == 0)
        return target;
    const auto push = [&p, i, r, target] {
        p.loopRow[p.depth] = i;
        p.loopLeft[p.depth] = r - 1;
        ++p.depth;
        return target;
    };
    if (p.depth == 0)
        return r == 1 ? i + 1 : push();
    if (p.loopRow[p.depth - 1] == i)
    {
        // With 3 passes, the first arrival pushes 2 and jumps back, the second leaves 1 and jumps
        // back, and the third pops and goes on, so the section plays three times.
        if (p.loopLeft[p.depth - 1]-- <= 1)
        {
            --p.depth;
            return i + 1;
        }
        return target;
    }
    // A loop row other than the top one nests inside it; with the stack full it is passed over
    // instead of writing past the arrays.
    return p.depth >= kSongLoopDepth || r == 1 ? i + 1 : push();
}
} // namespace

bool sameRow (const SongRow& a, const SongRow& b)
{
    return a.pattern == b.pattern && a.repetitions == b.repetitions && a.target == b.target && a.offset == b.offset
           && a.length == b.length && a.tempo == b.tempo && a.mutes == b.mutes;
}

bool isEmpty (const Song& song)
{
    return song.count <= 1 && sameRow (song.rows[0], SongRow {});
}

// The kind depends on the row's own index: in row 5, target 2 is a loop, 5 a halt and 7 a jump.
// Moving a row without adjusting its target can change its kind.
RowKind kindOf (const SongRow& row, int index)
{
    if (row.pattern <= kSongEnd)
        return RowKind::end;
    if (row.pattern >= 0)
        return RowKind::pattern;
    if (row.target < index)
        return RowKind::loop;
    return row.target == index ? RowKind::halt : RowKind::jump;
}

bool fieldApplies (const SongRow& row, int index, SongField field)
{
    switch (kindOf (row, index))
    {
        case RowKind::end: return field == SongField::pattern;
        case RowKind::loop: return field == SongField::pattern || field == SongField::repetitions || field == SongField::target;
        case RowKind::halt:
        case RowKind::jump: return field == SongField::pattern || field == SongField::target;
        case RowKind::pattern: return field != SongField::target;
    }
    return false;
}

int clampTempo (int bpm)
{
    return bpm <= 0 ? 0 : std::clamp (bpm, kSongMinTempo, kSongMaxTempo);
}

Song clampedSong (const Song& song)
{
    Song out;
    out.count = std::clamp<int> (song.count, 1, kSongRows);
    for (int i = 0; i < out.count; ++i)
    {
        const auto& in = song.rows[i];
        auto& row = out.rows[i];
        row.pattern = (int16_t) std::clamp<int> (in.pattern, kSongEnd, kLastSongPattern);
        // Zero repetitions survive only on jump rows, where a loop reads them as endless; the
        // pattern tested is the clamped one.
        row.repetitions = (uint8_t) std::clamp<int> (in.repetitions, row.pattern == kSongJump ? 0 : 1, kMaxSongRepetitions);
        row.target = (uint8_t) std::min<int> (in.target, kSongRows - 1);
        row.offset = (uint8_t) std::min<int> (in.offset, kMaxSongOffset);
        row.length = (uint8_t) std::min<int> (in.length, kMaxSongLength);
        row.tempo = (uint16_t) clampTempo (in.tempo);
        row.mutes = in.mutes;
    }
    return out;
}

void resetPlayer (SongPlayer& player, int row)
{
    player = SongPlayer {};
    player.row = row;
}

Resolution resolveStep (const Song& song, SongPlayer& p, int& pattern)
{
    const int i = p.row;
    if (i < 0 || i >= song.count)
    {
        p.finished = 1;
        return Resolution::ended;
    }
    const auto& row = song.rows[i];
    int next = i + 1;
    switch (kindOf (row, i))
    {
        case RowKind::pattern:
            // Set only on arrival, so resolving the same row again does not restart its count.
            if (p.remaining < 0)
                p.remaining = std::max<int> (row.repetitions, 1);
            pattern = row.pattern;
            return Resolution::settled;
        case RowKind::end: p.finished = 1; return Resolution::ended;
        case RowKind::halt: p.halted = 1; return Resolution::ended;
        case RowKind::jump: next = row.target; break;
        case RowKind::loop: next = loopMove (p, i, row.repetitions, row.target); break;
    }
    p.row = next;
    p.remaining = -1;
    return Resolution::moved;
}

int resolve (const Song& song, SongPlayer& p)
{
    if (p.halted != 0 || p.finished != 0)
        return -1;
    // The limit ends a song whose control rows lead only to each other, such as a jump to a loop
    // that leads back to it.
    for (int moves = 0; moves < kMaxResolveMoves;)
    {
        int pattern = -1;
        const auto step = resolveStep (song, p, pattern);
        if (step == Resolution::settled)
            return pattern;
        if (step == Resolution::ended)
            return -1;
        ++moves;
    }
    p.finished = 1;
    return -1;
}

// A row of 3 passages counts 3, 2, 1 and is then left; a count not yet set (-1) leaves the row at
// once, so resolve has to come first.
void forward (SongPlayer& p)
{
    if (p.remaining > 1)
    {
        --p.remaining;
        return;
    }
    ++p.row;
    p.remaining = -1;
}
} // namespace tarvo::seq
