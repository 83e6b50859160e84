#include "engine/PatternBank.h"

#include <algorithm>
#include <cmath>

namespace tarvo
{
namespace
{
bool holds (const std::vector<int>& chain, int p)
{
    return std::find (chain.begin(), chain.end(), p) != chain.end();
}
} // namespace

PatternBank::PatternBank (seq::Sequencer& seq) : sequencer (seq) {}

int PatternBank::clamp (int p) noexcept
{
    return std::clamp (p, 0, kPatterns - 1);
}

int PatternBank::currentIndex() const
{
    const Hold hold (editMutex);
    return currentPattern;
}

void PatternBank::setCurrentIndex (int p)
{
    const Hold hold (editMutex);
    sequencer.choiceMade();
    currentPattern = clamp (p);
}

// While the song chooses what plays, the stored pattern is only the edited one:
// a switch to it would leave the song's walk.
void PatternBank::restoreCurrent (int p)
{
    const Hold hold (editMutex);
    sequencer.choiceMade(); // the walk reported so far no longer decides
    if (clamp (p) != currentPattern && ! (songDrives && songDrives()))
        jumpNext = true;
    currentPattern = clamp (p);
}

int PatternBank::pendingIndex() const
{
    const Hold hold (editMutex);
    return pendingPattern;
}

bool PatternBank::publishDeferred() const
{
    const Hold hold (editMutex);
    return publishLater;
}

bool PatternBank::jumpPending() const
{
    const Hold hold (editMutex);
    return jumpNext;
}

std::vector<int> PatternBank::chain() const
{
    const Hold hold (editMutex);
    return chainEntries;
}

int PatternBank::chainAt() const
{
    const Hold hold (editMutex);
    return chainPosition;
}

void PatternBank::publishAtOnce()
{
    const Hold hold (editMutex);
    jumpNext = true;
    publishCurrent();
}

void PatternBank::reconcilePending()
{
    const Hold hold (editMutex);
    if (pendingPattern >= 0 && ! sequencer.queuedPending() && ! sequencer.inTransition.load())
    {
        currentPattern = pendingPattern;
        pendingPattern = -1;
    }
    followChain();
}

// The entry the sequencer's chain plays is the current pattern, so that a
// hand-over, a save or a load right after sees it with or without a tick; a
// row reported before the audio thread took the newest hand-over counts for
// nothing: the pattern chosen last stays current.
void PatternBank::followChain()
{
    if (chainEntries.size() < 2)
        return;
    const int row = sequencer.chainRowOfLatest();
    int played[seq::chainsong::kMaxEntries];
    const int n = seq::chainsong::playedEntries (chainEntries.data(), (int) chainEntries.size(), played);
    if (row < 0 || row >= n)
        return;
    chainPosition = played[row];
    currentPattern = chainEntries[(size_t) chainPosition];
}

void PatternBank::push()
{
    const Hold hold (editMutex);
    reconcilePending();
    publishCurrent();
    if (pendingPattern >= 0)
        queuePending (pendingPattern); // the queued copy carries the edit too
    if (pushed)
        pushed();
    if (chainEntries.size() >= 2)
        handChainOver();
}

void PatternBank::handChainOver()
{
    if (chainChanged)
        chainChanged();
}

void PatternBank::retryDeferred()
{
    const Hold hold (editMutex);
    if (publishLater)
        push();
}

void PatternBank::publishCurrent()
{
    const Hold hold (editMutex);
    if (! sequencer.installCollecting (&patterns[(size_t) currentPattern], currentPattern, jumpNext, seq::RowInfo {}))
    {
        publishLater = true;
        return;
    }
    publishLater = false;
    jumpNext = false;
}

void PatternBank::queuePending (int p)
{
    const Hold hold (editMutex);
    using QueueOutcome = seq::Sequencer::QueueOutcome;
    p = clamp (p);
    const int before = pendingPattern;
    const auto result = sequencer.queueCollecting (&patterns[(size_t) p], p, seq::RowInfo {});
    if (result == QueueOutcome::refused)
    {
        publishLater = true;
        return;
    }
    if (before >= 0 && result != QueueOutcome::replaced)
        currentPattern = before; // its copy had already been taken
    pendingPattern = p;
    if (p == currentPattern)
    {
        // Queuing the pattern that already plays amounts to refreshing it.
        pendingPattern = -1;
        if (sequencer.cancelQueued())
            publishCurrent();
    }
}

void PatternBank::dropPending()
{
    const Hold hold (editMutex);
    if (pendingPattern < 0)
        return;
    if (! sequencer.cancelQueued())
        currentPattern = pendingPattern; // already taken: it plays
    pendingPattern = -1;
}

void PatternBank::select (int p)
{
    const Hold hold (editMutex);
    const bool chained = ! chainEntries.empty();
    chainEntries.clear();
    chainPosition = 0;
    if (chained)
        handChainOver();
    reconcilePending();
    p = clamp (p);

    if (songDrives && songDrives())
    {
        currentPattern = p; // edit only: the song keeps choosing what plays
        return;
    }
    if (selected)
        selected (p);

    if (patternMode.load() == SEQ && sequencer.playing.load())
    {
        if (p == currentPattern)
            dropPending(); // choosing the playing pattern cancels a queued change
        else if (p != pendingPattern)
            queuePending (p);
        return;
    }
    dropPending();
    if (p != currentPattern)
        jumpNext = true;
    currentPattern = p;
    publishCurrent();
}

void PatternBank::setMode (Mode m)
{
    const Hold hold (editMutex);
    patternMode.store (m);
    if (m == JUMP && pendingPattern >= 0)
    {
        const int queued = pendingPattern;
        dropPending();
        select (queued);
    }
    if (mappingChanged)
        mappingChanged();
}

juce::String PatternBank::chainAdd (int p)
{
    const Hold hold (editMutex);
    p = clamp (p);
    if (! holds (chainEntries, currentPattern) && ! holds (chainEntries, pendingPattern))
        chainEntries.clear(); // held, but none of it plays (an undo step brought another pattern back)
    if (chainEntries.empty())
    {
        // A picked pattern waiting for the playing one's end plays next: the chain begins there.
        chainEntries.push_back (pendingPattern >= 0 ? pendingPattern : currentPattern);
        chainPosition = 0;
    }
    if ((int) chainEntries.size() >= kChainMax)
        return "CHAIN FULL";
    chainEntries.push_back (p);
    handChainOver();
    juce::String text ("CHAIN");
    for (const int entry : chainEntries)
        text << " " << patternName (entry);
    return text;
}

void PatternBank::serviceChain (bool songMode)
{
    if (! songMode)
        reconcilePending();
}

juce::String PatternBank::patternName (int p)
{
    const int bank = p < 0 ? 0 : std::min (p / kPatternsPerBank, kBanks - 1);
    const int remainder = p % kPatternsPerBank;
    const int number = remainder < 0 ? 1 : remainder + 1;
    return juce::String::charToString ((juce::juce_wchar) ('A' + bank)) + juce::String (number).paddedLeft ('0', 2);
}

int PatternBank::patternOfHit (int which)
{
    const Hold hold (editMutex);
    reconcilePending();
    if (which == -2)
        return pendingPattern >= 0 ? pendingPattern : currentPattern;
    if (which >= 0 && which < kPatterns)
        return which;
    return currentPattern;
}

int PatternBank::choosePatternInBank (int n)
{
    if (! padsPickPattern.load())
        return -1;
    const Hold hold (editMutex);
    const int p = std::clamp (bankShown.load(), 0, kBanks - 1) * kPatternsPerBank + std::clamp (n, 0, kPatternsPerBank - 1);
    select (p);
    return p;
}

bool PatternBank::blinkOn() const
{
    const double x = std::max (sequencer.position.load(), 0.0);
    return std::fmod (x, 2.0) < 1.0;
}
} // namespace tarvo
