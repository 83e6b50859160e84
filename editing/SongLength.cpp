#include "editing/SongLength.h"

#include "engine/SongModel.h"

#include <algorithm>
#include <array>
#include <cstdint>
#include <limits>
#include <vector>

namespace tarvo::seq
{
namespace
{
// Far above what any finite song needs once loop passes are counted in bulk.
constexpr std::int64_t kMaxMoves = std::int64_t { 1 } << 22;
constexpr size_t kMaxEndlessMarks = 1024;
constexpr std::int64_t kPassageCap = std::int64_t { 1 } << 62;

// The cursor at a LOOP row with the passages counted so far.
struct Mark
{
    SongPlayer player {};
    std::int64_t passages = -1;
};

// Same row and loop stack; the top entry's count is compared only when asked.
bool sameStack (const SongPlayer& a, const SongPlayer& b, bool withTopCount)
{
    if (a.row != b.row || a.depth != b.depth)
        return false;
    for (int d = 0; d < a.depth; ++d)
    {
        const bool top = d == a.depth - 1;
        if (a.loopRow[d] != b.loopRow[d] || ((withTopCount || ! top) && a.loopLeft[d] != b.loopLeft[d]))
            return false;
    }
    return true;
}

class Walk
{
public:
    explicit Walk (const Song& s) : song (s) {}

    std::int64_t run()
    {
        SongPlayer p;
        for (;;)
        {
            const int pattern = resolveCounted (p);
            if (pattern == kEndless)
                return -1;
            if (pattern < 0)
                return passages;
            add (p.remaining, 1); // the row's repetitions, all at once
            p.remaining = 1;
            forward (p);
        }
    }

private:
    static constexpr int kEndless = -2;

    // resolve(), watching each LOOP row on the way.
    int resolveCounted (SongPlayer& p)
    {
        if (p.halted != 0 || p.finished != 0)
            return -1;
        for (int m = 0; m < kMaxResolveMoves; ++m)
        {
            if (++moves > kMaxMoves || (isLoop (p) && ! watchLoop (p)))
                return kEndless;
            int pattern = -1;
            const auto step = resolveStep (song, p, pattern);
            if (step != Resolution::moved)
                return step == Resolution::settled ? pattern : -1;
        }
        p.finished = 1;
        return -1;
    }

    bool isLoop (const SongPlayer& p) const
    {
        return p.row >= 0 && p.row < song.count && kindOf (song.rows[p.row], p.row) == RowKind::loop;
    }

    // False when play is back at an endless LOOP in a state it had, passages later.
    bool watchLoop (SongPlayer& p)
    {
        if (song.rows[p.row].repetitions == 0)
            return watchEndless (p);
        if (p.depth > 0 && p.loopRow[p.depth - 1] == p.row)
            skipRepeatedPasses (p);
        return true;
    }

    bool watchEndless (const SongPlayer& p)
    {
        for (const auto& mark : endless)
            if (sameStack (mark.player, p, true))
                return mark.passages == passages; // no passage since: resolution's own bound ends it
        if (endless.size() < kMaxEndlessMarks)
            endless.push_back ({ p, passages });
        return true;
    }

    // Back at a bounded LOOP with the loop's entry on top: when the previous pass
    // left the same stack, every pass left plays the same passages, so all but the
    // last are counted at once.
    void skipRepeatedPasses (SongPlayer& p)
    {
        auto& mark = lastPass[(size_t) p.row];
        int& left = p.loopLeft[p.depth - 1];
        const std::int64_t perPass = passages - mark.passages;
        if (mark.passages >= 0 && sameStack (mark.player, p, false) && mark.player.loopLeft[p.depth - 1] == left + 1
            && perPass > 0 && left >= 3)
        {
            add (perPass, left - 2);
            left = 2;
        }
        mark = { p, passages };
    }

    // passages += n x times, saturating far beyond the int range.
    void add (std::int64_t n, int times)
    {
        passages = n > (kPassageCap - passages) / times ? kPassageCap : passages + n * times;
    }

    const Song& song;
    std::int64_t passages = 0;
    std::int64_t moves = 0;
    std::vector<Mark> endless;
    std::array<Mark, kSongRows> lastPass {};
};
} // namespace

int countPassages (const Song& song)
{
    if (isEmpty (song))
        return 0;
    const auto n = Walk (song).run();
    return (int) std::min<std::int64_t> (n, std::numeric_limits<int>::max());
}
} // namespace tarvo::seq
