// The song on the audio thread: the plan is walked at every passage end, on
// the own transport from where the song was started, on the host's from the
// host position.
#include "engine/Sequencer.h"
#include "engine/SequencerTiming.h"

#include <algorithm>
#include <cmath>
#include <limits>

namespace tarvo::seq
{
using timing::kTol;

namespace
{
constexpr double kInf = std::numeric_limits<double>::infinity();

// The silent pattern that ends a song.
const Pattern kSilence {};

RowInfo endRow()
{
    RowInfo row;
    row.stopAtStart = 1;
    return row;
}

bool near (double a, double b) { return std::abs (a - b) < kTol; }
} // namespace

void Sequencer::startSongWalk (const Incoming& e)
{
    songPlaced.store (e.songStart != 0, std::memory_order_relaxed);
    if (e.songStart == 0 || plan == nullptr)
    {
        // Another pattern took over: under the host's transport the song places its passage again.
        songFollow = SongFollow::none;
        return;
    }
    songFollow = SongFollow::own;
    songStartedNow = true;
    songCurrent = songwalk::from (*plan, e.cursor, rowStart);
    songDoneUntil = position.load (std::memory_order_relaxed);
    publishSong();
}

bool Sequencer::songWalks() const noexcept
{
    return songFollow != SongFollow::none && walked() != nullptr && songCurrent.pattern >= 0;
}

// A chain handed over walks whenever one of its entries plays on its own
// (nothing queued, no switch under way) outside song mode: at the start, and
// again after song mode, a jump or a load took over from it.
void Sequencer::armChain()
{
    const bool songOn = songMode.load (std::memory_order_relaxed);
    if (songFollow == SongFollow::chain && songOn)
        songFollow = SongFollow::none;
    if (songFollow != SongFollow::none || chainPlan == nullptr || songOn || hasOutgoing() || queuedSlot.load() != nullptr)
        return;
    const int row = chainRowPlaying();
    if (row < 0)
        return;
    SongPlayer cursor;
    cursor.row = row;
    songFollow = SongFollow::chain;
    songCurrent = songwalk::from (*chainPlan, cursor, rowStart);
    songDoneUntil = -kInf;
}

// The chain's row of the pattern playing, searched from the row the walk left
// (else the start row) so that a pattern chained twice goes on where it was;
// -1 when the pattern is no entry or the chain ended.
int Sequencer::chainRowPlaying() const
{
    const int rows = chainPlan->song.count - 1; // the last row loops back
    const int start = chainPlan->startRow;
    if (start < 0 || start >= rows)
        return -1;
    const int index = playingIndex.load (std::memory_order_relaxed);
    const int from = chainLeft >= 0 && chainLeft < rows ? chainLeft : start;
    for (int k = 0; k < rows; ++k)
        if (const int row = (from + k) % rows; chainPlan->song.rows[row].pattern == index)
            return row;
    return -1;
}

// A chain whose entries differ from the last one's is a new chain: it starts at
// its start row. True for a new chain.
bool Sequencer::noteChainTaken()
{
    std::uint64_t entries = 1469598103934665603ull;
    for (int row = 0; row < chainPlan->song.count; ++row)
        entries = (entries ^ (std::uint64_t) (chainPlan->song.rows[row].pattern + 3)) * std::uint64_t { 1099511628211 };
    const bool changed = entries != chainDigest;
    if (changed)
        chainLeft = -1;
    chainDigest = entries;
    return changed;
}

Sequencer::Playing Sequencer::songView (const SongPassage& passage) const
{
    if (passage.pattern < 0)
        return { &kSilence, -1, endRow(), nullptr, nullptr };
    const SongPlan* from = walked();
    const Pattern* pattern = from->pattern (passage.pattern);
    return { pattern != nullptr ? pattern : &kSilence, passage.pattern, songwalk::rowInfo (from->song, passage.cursor.row), nullptr, from };
}

// The end of the passage playing (after the last one the walk took) and what comes next.
bool Sequencer::songStep (double P, SongStep& step) const
{
    if (! songWalks())
        return false;
    double F = nextBoundary (P);
    if (F <= songDoneUntil + kTol)
        F = nextBoundary (songDoneUntil + 2.0 * kTol);
    if (! std::isfinite (F))
        return false;
    step.next = songwalk::next (*walked(), songCurrent);
    step.switches = ! (step.next.pattern >= 0 && step.next.origin == songCurrent.origin);
    step.next.start = F;
    if (step.switches)
        step.next.origin = F;
    step.boundary = F;
    step.takeAt = F;
    if (step.switches && step.next.pattern >= 0)
        step.takeAt -= firstStepLead (*songView (step.next).pattern, songwalk::rowInfo (walked()->song, step.next.cursor.row));
    return true;
}

// Samples up to and including the song's next decision, so a window holds at most one.
int Sequencer::samplesToSongDecision (const Window& w) const
{
    SongStep step;
    if (! songStep (w.P, step))
        return w.n;
    return (int) std::clamp<int64_t> (w.sampleOf (step.takeAt) - w.first + 1, 1, w.n);
}

double Sequencer::songTakeFrom (const Window& w)
{
    SongStep step;
    if (! songStep (w.P, step))
        return kInf;
    if (! w.reaches (step.takeAt))
        return step.switches ? step.boundary : kInf;
    if (step.switches)
        switchTo (songView (step.next), step.boundary);
    enterPassage (step.next, step.boundary);
    return kInf;
}

void Sequencer::enterPassage (const SongPassage& passage, double boundary)
{
    songCurrent = passage;
    songDoneUntil = boundary;
    if (songFollow == SongFollow::chain)
        return; // the chain's row goes out at the block's end
    songPlaced.store (true, std::memory_order_relaxed);
    if (passage.pattern < 0 && songFollow == SongFollow::own)
        songFollow = SongFollow::none; // the end plays: nothing more to walk
    publishSong();
}

// While the host plays the song, a jump of its position (or its start) places
// the passage that holds the new position, in phase with it.
void Sequencer::placeHostSong (const Transport& t)
{
    if (! (t.driven && t.fromHost && songMode.load (std::memory_order_relaxed) && plan != nullptr))
    {
        if (songFollow == SongFollow::host)
            songFollow = SongFollow::none;
        return;
    }
    if (songFollow == SongFollow::host && ! songReplace && near (t.P, songExpected))
        return; // the host plays on: the walk goes on
    songFollow = SongFollow::host;
    songReplace = false;
    const double P = std::max (0.0, t.P);
    SongPassage passage;
    if (! songwalk::at (*plan, P, passage))
    {
        passage = SongPassage {};
        passage.cursor.finished = 1;
        passage.start = passage.origin = P;
    }
    const bool onIt = songPlaced.load (std::memory_order_relaxed) && playingIndex.load (std::memory_order_relaxed) == passage.pattern
                      && near (rowStart, passage.origin) && ! hasOutgoing();
    if (! onIt)
        placeSongPassage (passage, passage.origin);
    enterPassage (passage, passage.start);
}

void Sequencer::placeSongPassage (const SongPassage& passage, double rowAt)
{
    retireOutgoing();
    retireView (playingCopy);
    playingCopy = songView (passage);
    playingIndex.store (playingCopy.index, std::memory_order_relaxed);
    rowStart = rowAt;
    origin = rowAt - playingCopy.row.startOffset;
    countRowStart = false;
}

void Sequencer::publishSong()
{
    const auto& cursor = songCurrent.cursor;
    songRow.store (cursor.row, std::memory_order_relaxed);
    songPattern.store (songCurrent.pattern, std::memory_order_relaxed);
    songEnd.store (cursor.finished != 0 ? songFinished : cursor.halted != 0 ? songHalted : songPlays);
    int nextRun = -1;
    if (songCurrent.pattern >= 0)
        if (const auto next = songwalk::next (*plan, songCurrent); next.origin != songCurrent.origin)
            nextRun = next.pattern;
    songNextPattern.store (nextRun, std::memory_order_relaxed);
}
} // namespace tarvo::seq
