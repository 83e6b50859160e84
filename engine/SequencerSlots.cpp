// Hand-over of pattern copies between the message thread and the audio thread.
#include "engine/Sequencer.h"
#include "engine/SequencerTiming.h"

#include <memory>

namespace tarvo::seq
{
Sequencer::Sequencer()
{
    auto first = std::make_unique<Entrant>();
    first->immediate = 1;
    playingEntrant = first.release();
}

Sequencer::~Sequencer()
{
    delete playingEntrant;
    delete outgoingEntrant;
    delete installSlot.exchange (nullptr);
    delete queuedSlot.exchange (nullptr);
    collectRetired();
}

// Besides the retire slots the sequencer holds at most four copies: the
// playing one, the outgoing one and one per hand-over slot (a copy the audio
// thread is moving out of a slot counts for that slot). Each is retired at
// most once and one always keeps playing, so at most three can still be
// retired; only a hand-over adds one more. Handing over only while more than
// kRetireReserve slots are free therefore never overflows the retire slots:
// the audio thread's last-resort free stays unreachable.
bool Sequencer::mayHandOver() const
{
    return retraitsLibres() > kRetireReserve;
}

bool Sequencer::installPattern (const Pattern* pattern, int index, bool immediate, const Ligne& ligne)
{
    if (pattern == nullptr || ! mayHandOver())
        return false;
    auto e = std::make_unique<Entrant>();
    e->pattern = *pattern;
    e->index = index;
    e->immediate = immediate ? 1 : 0;
    e->ligne = ligne;
    delete installSlot.exchange (e.release());
    return true;
}

Sequencer::Remise Sequencer::poserEnAttente (const Pattern* pattern, int index, const Ligne& ligne)
{
    if (pattern == nullptr || ! mayHandOver())
        return Remise::refusee;
    auto e = std::make_unique<Entrant>();
    e->pattern = *pattern;
    e->index = index;
    e->immediate = 1;
    e->ligne = ligne;
    queuedLead.store (avancePas1 (*pattern, ligne), std::memory_order_relaxed);
    switchPosition.store (ligne.switchPosition, std::memory_order_relaxed);
    Entrant* displaced = queuedSlot.exchange (e.release());
    delete displaced;
    return displaced != nullptr ? Remise::remplacee : Remise::posee;
}

bool Sequencer::annulerAttente()
{
    Entrant* e = queuedSlot.exchange (nullptr);
    delete e;
    return e != nullptr;
}

int Sequencer::retraitsLibres() const
{
    int free = 0;
    for (const auto& slot : retraits)
        free += slot.load() == nullptr ? 1 : 0;
    return free;
}

void Sequencer::collectRetired()
{
    for (auto& slot : retraits)
        delete slot.exchange (nullptr);
}

// Audio thread (or prepare): parks a copy for the collector. With every slot
// full the copy is freed here as a last resort; the hand-over guard keeps that
// from happening.
void Sequencer::retirer (Entrant* e)
{
    if (e == nullptr)
        return;
    for (auto& slot : retraits)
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

Pattern Sequencer::snapshot() const
{
    if (const Entrant* waiting = installSlot.load())
        return waiting->pattern;
    return playingEntrant != nullptr ? playingEntrant->pattern : Pattern {};
}

void Sequencer::prepare (double rate, int maxBlock)
{
    sampleRate = rate > 0.0 && std::isfinite (rate) ? rate : 48000.0;
    events.assign ((size_t) timing::eventCapacity (sampleRate, maxBlock), Event {});
    reset();
}

void Sequencer::reset()
{
    retireOutgoing();
    position.store (0.0, std::memory_order_relaxed);
    numEvents = 0;
    origin = 0.0;
    rowStart = 0.0;
    originShown.store (0.0, std::memory_order_relaxed);
    countRowStart = false;
    for (auto& r : previousResult)
        r = false;
    playing.store (false);
}

// Step 1 of a block: a copy waiting in the install slot.
void Sequencer::serveInstallSlot()
{
    Entrant* e = installSlot.exchange (nullptr);
    if (e == nullptr)
        return;
    const int playingIdx = playingIndex.load (std::memory_order_relaxed);
    if (e->immediate == 0 && e->index >= 0 && playingIdx >= 0 && e->index != playingIdx)
    {
        retirer (e); // an edit of a pattern that is not playing
        return;
    }
    if (e->immediate != 0 && outgoingEntrant != nullptr)
    {
        origin = outgoingOrigin;
        rowStart = outgoingRowStart;
        retireOutgoing();
    }
    retirer (playingEntrant);
    playingEntrant = e;
    playingIndex.store (e->index, std::memory_order_relaxed);
    if (e->immediate == 0)
        return; // an edit in place keeps the play position
    double s = e->ligne.switchPosition;
    if (s >= 0.0)
        rowStart = s;
    else
        s = rowStart;
    origin = s - e->ligne.startOffset;
    countRowStart = false;
}

void Sequencer::retireOutgoing()
{
    retirer (outgoingEntrant);
    outgoingEntrant = nullptr;
    inTransition.store (false);
}
} // namespace tarvo::seq
