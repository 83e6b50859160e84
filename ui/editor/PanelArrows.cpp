/*
 * Decides what ENTER and the arrow keys do. An open LCD window gets the key first; otherwise ENTER
 * sounds the selected track, and the arrows nudge micro timing, shift or transpose the track,
 * select another track or change its length. Grid editing, the held pad, the FUNCTION latch and
 * recording choose between these, and the first match wins. Both entry points return false while
 * the project window is shown.
 */
#include "ui/editor/PanelArrows.h"

#include "editing/PatternChange.h"
#include "editing/StepEdits.h"

#include <algorithm>

namespace tarvo::ui::panel
{
namespace
{
constexpr int kMessageTicks = 45;
constexpr int kFunctionNudge = 6; // FUNCTION + an arrow nudges micro timing by this much

bool isArrow (const juce::String& id)
{
    return id == "leftBtn" || id == "rightBtn" || id == "upBtn" || id == "downBtn";
}
} // namespace

PanelArrows::PanelArrows (LiveRequests& l, PanelState& p, PatternBank& b, PatternEditing& e, PitchEditing& pi,
                          PressState& ps, WindowState& w, PanelView& v)
    : live (l), panel (p), bank (b), editing (e), pitch (pi), presses (ps), windows (w), view (v)
{
}

bool PanelArrows::pressEnter()
{
    if (links.projectShown())
        return false;
    if (! arrowInWindow ("enterBtn"))
        live.requestTrigger (live.selectedTrack.load(), LiveRequests::Source::editor);
    view.repaintAll();
    return true;
}

// The order of the tests is the priority when more than one window flag is set: song, kit,
// effects, LFO, tempo.
bool PanelArrows::arrowInWindow (const juce::String& id)
{
    if (windows.songOpen())
        links.songKey (id);
    else if (windows.kitOpen())
        links.kitKey (id);
    else if (windows.fxOpen())
        links.fxKey (id);
    else if (windows.lfoOpen())
        return true; // the LFO page takes the keys and does nothing with them
    else if (windows.tempoOpen())
        links.tempoKey (id);
    else
        return false;
    return true;
}

bool PanelArrows::pressArrow (const juce::String& id)
{
    if (links.projectShown() || ! isArrow (id))
        return false;
    view.repaintAll();
    if (arrowInWindow (id))
        return true;

    const int t = live.selectedTrack.load();
    const bool grid = panel.gridEdit.load();
    const bool right = id == "rightBtn", horizontal = right || id == "leftBtn", up = id == "upBtn";
    // Tested before the latch branches, so that with a pad held FUNCTION sets the size of the
    // nudge instead of shifting the track.
    if (grid && presses.heldPad() >= 0 && horizontal)
        return nudgeMicroTiming (right);
    if (presses.functionLatch() && grid && horizontal)
    {
        presses.setFunctionLatch (false);
        view.showMessage (editing.shiftTrack (t, right ? 1 : -1), kMessageTicks);
        return true;
    }
    if (presses.functionLatch() && live.recordOn.load() && grid && presses.heldPad() < 0 && ! presses.selectionActive() && ! horizontal)
    {
        // With shift seen the latch stays on, so the notes can be transposed again without another
        // press of FUNCTION.
        if (! presses.shiftSeen())
            presses.setFunctionLatch (false);
        juce::String text;
        pitch.transposeNotes (t, up ? 1 : -1, &text);
        view.showMessage (text, kMessageTicks);
        return true;
    }
    if (horizontal)
    {
        // Adding 15 modulo 16 is one step back without a negative value: track 0 goes to 15, and
        // to the right track 15 goes to 0.
        live.selectedTrack.exchange ((t + (right ? 1 : 15)) % 16);
        return true;
    }
    {
        // The block ends the PatternChange before the push below.
        PatternChange change (bank, bank.currentIndex());
        auto& length = change.track (t).length;
        // Up stops at kMaxSteps. Down stops at 1: 3 becomes 2, and both 2 and 1 give 1.
        length = up ? std::min (length + 1, seq::kMaxSteps) : length < 3 ? 1 : length - 1;
        change.markIfChanged();
    }
    bank.push();
    return true;
}

bool PanelArrows::nudgeMicroTiming (bool right)
{
    // The latch is read here before the next line clears it: FUNCTION with left gives -6, left
    // alone -1.
    const int amount = (right ? 1 : -1) * (presses.functionLatch() ? kFunctionNudge : 1);
    presses.setFunctionLatch (false);
    const int t = live.selectedTrack.load();
    const int page = panel.stepPage.load();
    juce::String text;
    for (int k = 0; k < 16; ++k)
    {
        // The held pad is always moved, and the selected steps go with it if a selection is
        // active.
        if (k != presses.heldPad() && ! (presses.selectionActive() && ((presses.selectedSteps() >> k) & 1u) != 0))
            continue;
        const int step = tarvo::edit::stepOfKey (page, k);
        const int micro = [&] {
            // The lock covers only this read and is released before setStepSetting() is called.
            const std::lock_guard<std::recursive_mutex> hold (bank.editLock());
            return (int) bank.current().tracks[t].steps[step].micro;
        }();
        const auto result = editing.setStepSetting (t, step, PatternEditing::StepSetting::micro, micro + amount);
        // Several steps may move, but the message is the held pad's.
        if (k == presses.heldPad())
            text = result;
    }
    view.showMessage (text, kMessageTicks);
    return true;
}
} // namespace tarvo::ui::panel
