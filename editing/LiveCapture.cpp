/*
 * Takes caught steps and pressed pads out of the places they wait in and turns them into edits of
 * the bank's patterns. Both paths return before locking when there is no step to edit; otherwise
 * they edit under the bank's edit lock and end in finishEdit, which pushes the bank and calls
 * patternsChanged if it is set. A recorded step goes to the pattern its packed number gives, a pad
 * press to the current one.
 */
#include "editing/LiveCapture.h"

#include "editing/StepEdits.h"

#include <array>
#include <cstring>
#include <mutex>

namespace tarvo
{
namespace
{
constexpr float kPadVelocityUnit = 0.001f;

bool sameStep (const seq::Step& a, const seq::Step& b)
{
    return std::memcmp (&a, &b, sizeof (seq::Step)) == 0;
}
} // namespace

int LiveCapture::targetPattern (const PatternBank& bank, int packed)
{
    if (packed >= kPackBase)
    {
        // 1287 = 5 x 256 + 7 gives 5 - 2 = pattern 3, step 7; a quotient of 1 gives -1 and falls
        // back to the current pattern.
        const int p = packed / kPackBase - 2;
        return p >= 0 && p < PatternBank::kPatterns ? p : bank.currentIndex();
    }
    return bank.pendingIndex() >= 0 ? bank.pendingIndex() : bank.currentIndex();
}

LiveCapture::LiveCapture (PatternBank& b, LiveRequests& l, MidiInput& m, const PanelState& p)
    : bank (b), live (l), midi (m), panel (p)
{
}

void LiveCapture::finishEdit()
{
    // Both callers still hold the edit lock here, so patternsChanged runs under it too.
    bank.push();
    if (patternsChanged)
        patternsChanged();
}

bool LiveCapture::recordStep (int track, const LiveRequests::Caught& caught)
{
    bank.reconcilePending();
    const int p = targetPattern (bank, caught.packedStep);
    auto& t = bank.pattern (p).tracks[track];
    const int index = stepOfPacked (caught.packedStep);
    if (index >= t.playedLength())
        return false; // a live-recorded step never extends a track; its lock is dropped
    auto& step = t.steps[index];
    seq::Step before;
    // A byte copy, because sameStep compares raw bytes, padding included.
    std::memcpy (&before, &step, sizeof (seq::Step));
    step.trig = 1;
    if (caught.param >= 0)
        step.setLock (caught.param, caught.value); // refused on a full step: the trig stays
    if (! sameStep (before, step))
        bank.markEdited (p);
    return true;
}

void LiveCapture::applyRecordedSteps()
{
    std::array<LiveRequests::Caught, LiveRequests::kTracks> caught;
    bool any = false;
    for (int t = 0; t < LiveRequests::kTracks; ++t)
    {
        caught[(size_t) t] = live.takeCaught (t);
        any = any || caught[(size_t) t].packedStep >= 0;
    }
    if (! any)
        return;
    const std::lock_guard<std::recursive_mutex> hold (bank.editLock());
    bool written = false;
    // recordStep stands left of || so that it still runs for later tracks once written is true.
    for (int t = 0; t < LiveRequests::kTracks; ++t)
        if (caught[(size_t) t].packedStep >= 0)
            written = recordStep (t, caught[(size_t) t]) || written;
    if (written)
        finishEdit();
}

void LiveCapture::applyPads()
{
    if (const int pad = midi.padPatternSelect.exchange (-1); pad >= 0)
        bank.select (bank.bankShown.load() * PatternBank::kPatternsPerBank + pad);

    const auto pressed = midi.padsPressed.exchange (0);
    if (pressed == 0)
        return;
    const std::lock_guard<std::recursive_mutex> hold (bank.editLock());
    auto& track = bank.current().tracks[juce::jlimit (0, LiveRequests::kTracks - 1, live.selectedTrack.load())];
    // Bit k is pad k: a mask of 5 toggles pads 0 and 2.
    for (int k = 0; k < edit::kStepsPerPage; ++k)
        if (((pressed >> k) & 1u) != 0)
            edit::toggleStep (track, edit::stepOfKey (panel.stepPage.load(), k),
                              (float) midi.padVelocities[(size_t) k].load() * kPadVelocityUnit);
    bank.markEdited (bank.currentIndex());
    finishEdit();
}
} // namespace tarvo
