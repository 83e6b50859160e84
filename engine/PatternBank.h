#pragma once

#include "engine/Pattern.h"
#include "engine/Sequencer.h"

#include <juce_core/juce_core.h>

#include <array>
#include <atomic>
#include <cstdint>
#include <functional>
#include <mutex>
#include <vector>

namespace tarvo
{
// The bank of 128 patterns, edited in place, with the current and pending
// patterns, their hand-over to the sequencer, how a pattern change takes
// effect (at once or at the end of the playing pattern), the pattern chain and
// the small pattern queries of the user interface.
//
// Threads: the message thread, and the host's thread while a state load or
// save runs. One rule for both: every reader and writer of the patterns, of the
// current, pending and next pattern and of the chain holds the bank's lock
// (editLock(), which is the state lock). The operations below take it
// themselves; whoever holds a pattern() or current() reference holds it for as
// long as the reference is used. The audio thread never takes it: it plays
// copies handed over through the sequencer's slots. The mode, the shown bank
// and the pad pick are atomics.
class PatternBank
{
public:
    static constexpr int kPatterns = 128;
    static constexpr int kChainMax = 64;
    static constexpr int kBanks = 8;
    static constexpr int kPatternsPerBank = 16;

    enum Mode : int { JUMP = 0, SEQ = 1 };

    explicit PatternBank (seq::Sequencer& sequencer);

    // Hooks wired by the owner, called under the lock: whether the song chooses
    // what plays (a selection then only changes the edited pattern), a pattern
    // the user selected (for the instance link), a change of the mode (stored in
    // the state's mapping), and every hand-over of the patterns (push), so that
    // what else plays them (the song's plan) takes an edit with the edit itself.
    std::function<bool()> songDrives;
    std::function<void (int pattern)> selected;
    std::function<void()> mappingChanged;
    std::function<void()> pushed;
    // The chain changed, or a pattern was edited while it runs: it goes to the sequencer again.
    std::function<void()> chainChanged;

    // The caller holds editLock() while it uses the reference.
    seq::Pattern& pattern (int p) noexcept { return patterns[(size_t) clamp (p)]; }
    const seq::Pattern& pattern (int p) const noexcept { return patterns[(size_t) clamp (p)]; }
    seq::Pattern& current() noexcept { return patterns[(size_t) currentPattern]; }
    const seq::Pattern& current() const noexcept { return patterns[(size_t) currentPattern]; }
    int currentIndex() const;
    // Makes p the edited pattern without handing anything over.
    void setCurrentIndex (int p);
    // A stored current pattern takes over; when it changed, the next hand-over switches to it at once.
    void restoreCurrent (int p);
    int pendingIndex() const;
    bool publishDeferred() const;
    bool jumpPending() const;

    // Hands the current pattern (and a fresh copy of the pending one) to the sequencer.
    void push();
    // Hands the current pattern over at once, replacing a copy the audio thread
    // has not taken yet. Deferred to the tick only while the sequencer refuses
    // every hand-over (a test seam: emptied retire slots always make room).
    void publishCurrent();
    // As publishCurrent, the copy taking over at once from whatever plays (a song's row or its end).
    void publishAtOnce();
    // Queues p to start at the end of the playing pattern.
    void queuePending (int p);
    // A pending copy that the sequencer has taken and switched to becomes the
    // current pattern, as does the entry the sequencer's chain plays.
    void reconcilePending();
    void dropPending();
    // The tick: retries a deferred hand-over.
    void retryDeferred();

    void select (int p);
    Mode mode() const noexcept { return (Mode) patternMode.load(); }
    void setMode (Mode m);
    // Restores the mode from a stored state (no mapping write).
    void restoreMode (Mode m) noexcept { patternMode.store (m); }

    // The pattern chain: appends p ("CHAIN FULL" at 64) and returns the message.
    juce::String chainAdd (int p);
    // The tick: reconcilePending outside song mode, for the displays (every hand-over, save and load does it too).
    void serviceChain (bool songMode);
    std::vector<int> chain() const;
    int chainAt() const;

    // The lock of the rule above, held also by the state's writers and readers,
    // so a host saving or restoring on its own thread never sees half an edit
    // and the message thread never sees half a load.
    std::recursive_mutex& editLock() const noexcept { return editMutex; }

    // Every edit of a pattern counts here, so the edit hash sees edits of any
    // pattern (the caller holds the lock).
    void markEdited (int p) noexcept { ++revisions[(size_t) clamp (p)]; }
    std::uint32_t revision (int p) const noexcept { return revisions[(size_t) clamp (p)]; }

    // "A01" .. "H16".
    static juce::String patternName (int p);
    // The pending pattern (which == -2), a given pattern, or the current one.
    int patternOfHit (int which);
    // The pattern of pad n in the shown bank, selected, when pads pick patterns; else -1.
    int choosePatternInBank (int n);
    // The pattern LEDs blink on the first half of every two steps.
    bool blinkOn() const;

    std::atomic<int> bankShown { 0 };
    std::atomic<bool> padsPickPattern { false };

    static int clamp (int p) noexcept;

private:
    using Hold = std::lock_guard<std::recursive_mutex>;

    seq::Sequencer& sequencer;
    std::array<seq::Pattern, kPatterns> patterns {};
    std::array<std::uint32_t, kPatterns> revisions {};
    mutable std::recursive_mutex editMutex;
    int currentPattern = 0;
    int pendingPattern = -1;
    bool jumpNext = false;
    bool publishLater = false;
    std::atomic<int> patternMode { JUMP };
    void handChainOver();
    void followChain();

    std::vector<int> chainEntries;
    int chainPosition = 0;
};
} // namespace tarvo
