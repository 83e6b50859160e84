// Hand-over of pattern copies between the message thread and the audio thread.
#include "engine/Sequencer.h"
#include "engine/SequencerTiming.h"

#include <algorithm>
#include <memory>
#include <utility>

namespace tarvo::seq
{
Sequencer::Sequencer()
{
    auto first = std::make_unique<Incoming>();
    first->immediate = 1;
    playingCopy = Playing::of (first.release());
}

Sequencer::~Sequencer()
{
    releaseRetired();
    delete playingCopy.owner;
    delete outgoingCopy.owner;
    delete installSlot.exchange (nullptr);
    delete queuedSlot.exchange (nullptr);
    delete planSlot.exchange (nullptr);
    delete plan;
    delete chainSlot.exchange (nullptr);
    delete chainPlan;
    collectRetired();
}

// Besides the retire slots (a copy a pass holds back counts as in one) the
// sequencer holds at most four copies: the playing one, the outgoing one and
// one per hand-over slot (a copy the audio thread is moving out of a slot
// counts for that slot). Each is retired at
// most once and one always keeps playing, so at most three can still be
// retired; only a hand-over adds one more. Handing over only while more than
// kRetireReserve slots are free therefore never overflows the retire slots:
// the audio thread's last-resort free stays unreachable.
bool Sequencer::mayHandOver() const
{
    return freeRetireSlots() > kRetireReserve && ! handOversRefused.load();
}

bool Sequencer::installPattern (const Pattern* pattern, int index, bool immediate, const RowInfo& row)
{
    return installCopy (pattern, index, immediate, row, nullptr);
}

// A refused copy still counts as a hand-over: until a later one reaches the
// audio thread, no chain row it reports overrules the choice.
bool Sequencer::installCopy (const Pattern* pattern, int index, bool immediate, const RowInfo& row, const SongPlayer* songCursor)
{
    const uint32_t generation = nextHandOver();
    if (pattern == nullptr || ! mayHandOver())
        return false;
    auto e = std::make_unique<Incoming>();
    e->pattern = *pattern;
    e->index = index;
    e->immediate = immediate ? 1 : 0;
    e->row = row;
    if (songCursor != nullptr)
    {
        e->songStart = 1;
        e->cursor = *songCursor;
    }
    std::unique_ptr<Incoming> waiting (installSlot.exchange (nullptr));
    if (waiting != nullptr && ! takeOver (*e, *waiting))
        e = std::move (waiting); // an edit of a pattern the waiting jump leaves: the jump stays
    e->generation = generation;
    delete installSlot.exchange (e.release()); // null: callers serialise
    return true;
}

// A newer copy replaces one the audio thread has not taken yet. An edit in
// place of the waiting copy's pattern keeps what that copy asked for (a jump,
// a song start, its row); an edit of another pattern gives way to a waiting
// jump. False when the waiting copy stays.
bool Sequencer::takeOver (Incoming& newer, const Incoming& waiting)
{
    if (newer.immediate != 0 || waiting.immediate == 0)
        return true;
    if (newer.index != waiting.index)
        return false;
    newer.immediate = waiting.immediate;
    newer.songStart = waiting.songStart;
    newer.cursor = waiting.cursor;
    newer.row = waiting.row;
    return true;
}

bool Sequencer::startSong (const Pattern* pattern, int index, const RowInfo& row, const SongPlayer& cursor)
{
    if (installCopy (pattern, index, true, row, &cursor))
        return true;
    collectRetired();
    return installCopy (pattern, index, true, row, &cursor);
}

Sequencer::QueueOutcome Sequencer::queuePattern (const Pattern* pattern, int index, const RowInfo& row)
{
    if (pattern == nullptr || ! mayHandOver())
        return QueueOutcome::refused;
    auto e = std::make_unique<Incoming>();
    e->pattern = *pattern;
    e->index = index;
    e->immediate = 1;
    e->row = row;
    queuedLead.store (firstStepLead (*pattern, row), std::memory_order_relaxed);
    switchPosition.store (row.switchPosition, std::memory_order_relaxed);
    Incoming* displaced = queuedSlot.exchange (e.release());
    delete displaced;
    return displaced != nullptr ? QueueOutcome::replaced : QueueOutcome::queued;
}

bool Sequencer::installCollecting (const Pattern* pattern, int index, bool immediate, const RowInfo& row)
{
    if (installPattern (pattern, index, immediate, row))
        return true;
    collectRetired();
    return installPattern (pattern, index, immediate, row);
}

Sequencer::QueueOutcome Sequencer::queueCollecting (const Pattern* pattern, int index, const RowInfo& row)
{
    if (const auto outcome = queuePattern (pattern, index, row); outcome != QueueOutcome::refused)
        return outcome;
    collectRetired();
    return queuePattern (pattern, index, row);
}

bool Sequencer::cancelQueued()
{
    Incoming* e = queuedSlot.exchange (nullptr);
    delete e;
    return e != nullptr;
}

// A plan the audio thread retired is freed here too, so the next one is taken
// even with no collector running.
void Sequencer::publishPlan (std::unique_ptr<SongPlan> next)
{
    freeRetired (planRetired);
    delete planSlot.exchange (next.release());
}

void Sequencer::publishChain (std::unique_ptr<SongPlan> chain)
{
    if (chain == nullptr)
        return;
    chain->generation = nextHandOver();
    freeRetired (chainRetired);
    delete chainSlot.exchange (chain.release());
}

int Sequencer::freeRetireSlots() const
{
    int free = 0;
    for (const auto& slot : retireSlots)
        free += slot.load() == nullptr ? 1 : 0;
    return std::max (0, free - heldBackShown.load());
}

void Sequencer::collectRetired()
{
    for (auto& slot : retireSlots)
        delete slot.exchange (nullptr);
    freeRetired (planRetired);
    freeRetired (chainRetired);
}

void Sequencer::freeRetired (PlanRetired& retired)
{
    for (auto& place : retired)
        delete place.exchange (nullptr);
}

// Audio thread (or prepare): parks a copy for the collector; during a pass,
// once the block has fired the events that may point into it.
void Sequencer::retire (Incoming* e)
{
    if (e == nullptr)
        return;
    if (inPass && heldBackCount < kRetireSlots)
    {
        heldBack[heldBackCount++] = e;
        heldBackShown.store (heldBackCount);
        return;
    }
    toRetireSlot (e);
}

// The copies are in their slots before they stop counting as held back.
void Sequencer::releaseRetired() noexcept
{
    for (int i = 0; i < heldBackCount; ++i)
        toRetireSlot (std::exchange (heldBack[i], nullptr));
    heldBackCount = 0;
    heldBackShown.store (0);
}

// With every slot full the copy is freed here as a last resort; the hand-over
// guard keeps that from happening.
void Sequencer::toRetireSlot (Incoming* e)
{
    for (auto& slot : retireSlots)
    {
        if (slot.load() == nullptr)
        {
            slot.store (e);
            return;
        }
    }
    urgentFreeCount.fetch_add (1, std::memory_order_relaxed);
    delete e;
}

void Sequencer::retireView (Playing& view)
{
    retire (view.owner);
    view = Playing {};
}

// A song plan arriving while the host plays the song places the passage of
// the host position anew; a chain walks on from its row unless it ended.
void Sequencer::takePlan()
{
    if (adoptPlan (planSlot, planRetired, plan))
        songReplace = songFollow == SongFollow::host;
    if (! adoptPlan (chainSlot, chainRetired, chainPlan))
        return;
    noteHandOverTaken (chainPlan->generation);
    const bool newChain = noteChainTaken();
    if (songFollow == SongFollow::chain
        && (newChain || chainPlan->startRow < 0 || songCurrent.cursor.row >= chainPlan->song.count - 1))
        songFollow = SongFollow::none; // a new chain walks from the entry that plays (armChain)
}

void Sequencer::noteHandOverTaken (uint32_t generation) noexcept
{
    if ((int32_t) (generation - handOversTaken) > 0)
        handOversTaken = generation;
}

int Sequencer::chainRowOfLatest() const noexcept
{
    const uint64_t report = chainReport.load();
    if ((uint32_t) (report >> 32) != handOversMade.load())
        return -1;
    return (int) (uint32_t) report - 1;
}

// A plan waiting is taken at the next block (a free retire place is always
// there, see planRetired); what plays from the old plan moves to the same
// pattern's copy in the new one (a plan keeps every pattern its predecessor held).
bool Sequencer::adoptPlan (std::atomic<SongPlan*>& slot, PlanRetired& retired, SongPlan*& held)
{
    if (slot.load() == nullptr)
        return false;
    std::atomic<SongPlan*>* place = nullptr;
    for (auto& r : retired)
        if (place == nullptr && r.load() == nullptr)
            place = &r;
    if (place == nullptr)
        return false;
    SongPlan* next = slot.exchange (nullptr);
    if (next == nullptr)
        return false;
    for (Playing* view : { &playingCopy, &outgoingCopy })
        if (view->owner == nullptr && view->index >= 0 && view->source == held)
            if (const Pattern* copy = next->pattern (view->index); copy != nullptr)
            {
                view->pattern = copy;
                view->source = next;
            }
    place->store (held);
    held = next;
    return true;
}

Pattern Sequencer::snapshot() const
{
    if (const Incoming* waiting = installSlot.load())
        return waiting->pattern;
    return playingCopy.pattern != nullptr ? *playingCopy.pattern : Pattern {};
}

void Sequencer::prepare (double rate, int maxBlock)
{
    sampleRate = rate > 0.0 && std::isfinite (rate) ? rate : 48000.0;
    events.assign ((size_t) timing::eventCapacity (sampleRate, maxBlock), Event {});
    reset();
}

// The play position goes back to 0 with the row playing; the transport's run
// state stays, and a song on the own transport walks on from the passage
// playing, so the message thread never sees a stop that did not happen.
void Sequencer::reset()
{
    retireOutgoing();
    position.store (0.0, std::memory_order_relaxed);
    numEvents = 0;
    restartRow();
    originShown.store (origin, std::memory_order_relaxed);
    for (auto& r : previousResult)
        r = false;
    hostFollow = HostFollow {};
    if (songFollow == SongFollow::host)
        songFollow = SongFollow::none;
}

// Step 1 of a block: a copy waiting in the install slot.
void Sequencer::serveInstallSlot()
{
    Incoming* e = installSlot.exchange (nullptr);
    if (e == nullptr)
        return;
    noteHandOverTaken (e->generation);
    const int playingIdx = playingIndex.load (std::memory_order_relaxed);
    if (e->immediate == 0 && e->index >= 0 && playingIdx >= 0 && e->index != playingIdx)
    {
        retire (e); // an edit of a pattern that is not playing
        return;
    }
    if (e->immediate == 0 && e->index >= 0 && e->index == playingIdx)
        e->row = playingCopy.row; // an edit changes the pattern, not the song row it plays on
    if (e->immediate != 0 && hasOutgoing())
    {
        origin = outgoingOrigin;
        rowStart = outgoingRowStart;
        retireOutgoing();
    }
    retireView (playingCopy);
    playingCopy = Playing::of (e);
    playingIndex.store (e->index, std::memory_order_relaxed);
    if (e->immediate == 0)
        return; // an edit in place keeps the play position
    double s = e->row.switchPosition;
    if (s >= 0.0)
        rowStart = s;
    else
        s = rowStart;
    origin = s - e->row.startOffset;
    countRowStart = false;
    startSongWalk (*e);
}

void Sequencer::retireOutgoing()
{
    retireView (outgoingCopy);
    inTransition.store (false);
}
} // namespace tarvo::seq
