/*
 * Routes presses on pads and track cells by the modes in force: pattern picking comes first, then
 * playing, and only grid edit mode reaches the steps. PressState carries what must outlast a
 * press, such as the FUNCTION latch, the held pad and the selection mask. Direct step edits are
 * made through a PatternChange in its own block, which closes before bank.push() where a push
 * follows.
 */
#include "ui/editor/StepPads.h"

#include "editing/PatternChange.h"
#include "editing/StepEdits.h"
#include "ui/editor/PanelControls.h"

#include <algorithm>

namespace tarvo::ui::panel
{
namespace
{
constexpr int kMessageTicks = 45;
// Also the number of tracks the mute presses accept. The selection and prepared-mute masks are 16
// bits wide, one bit a pad or track, so a larger count would need wider masks.
constexpr int kPads = 16;

// The track cell (0..15) an id names, -1 for another id.
int cellOf (const juce::String& id)
{
    for (int c = 0; c < kCells; ++c)
        if (id == trackCellId (c))
            return c;
    return -1;
}

// The name shown for a track ("BD" .. "P4").
juce::String trackName (int track)
{
    for (int c = 0; c < kCells; ++c)
        if (trackForCell (c) == track)
            return trackNameOfCell (c);
    return {};
}

juce::String stepText (int step) { return "STEP " + juce::String (step + 1); }
} // namespace

// links starts empty here. setLinks must supply its functions before presses arrive, because
// calling an empty std::function throws.
StepPads::StepPads (LiveRequests& l, PanelState& p, PatternBank& b, PatternEditing& e, MidiInput& m, PressState& ps,
                    WindowState& w, PanelView& v)
    : live (l), panel (p), bank (b), editing (e), midi (m), presses (ps), windows (w), view (v)
{
}

void StepPads::pressStepPad (int pad, bool command)
{
    if (pad < 0 || pad >= kPads)
        return;
    if (bank.padsPickPattern.load())
        return pickPattern (pad, command);
    if (! panel.gridEdit.load())
        return playPad (pad);
    editStepPad (pad, command);
}

void StepPads::pickPattern (int pad, bool command)
{
    // The chain takes an index over all banks, so the pad is offset by the patterns of the banks
    // before the shown one.
    if (command)
        return view.showMessage (bank.chainAdd (PatternBank::kPatternsPerBank * bank.bankShown.load() + pad), kMessageTicks);
    const int chosen = bank.choosePatternInBank (pad);
    // A choice that is now pending has yet to start, so it is announced as next; otherwise the
    // message names the pattern that is current after the call.
    view.showMessage (chosen == bank.pendingIndex() ? "NEXT " + PatternBank::patternName (chosen) + " AT PATTERN END"
                                                    : "PATTERN " + PatternBank::patternName (bank.currentIndex()),
                      kMessageTicks);
}

void StepPads::playPad (int pad)
{
    // Without the latch the pad number is the track to trigger. With it the press only selects
    // that track and uses up the latch, so the following press plays again.
    if (! presses.functionLatch())
        return live.requestTrigger (pad, LiveRequests::Source::editor);
    live.selectedTrack.exchange (pad);
    presses.setFunctionLatch (false);
    view.showMessage ("TRACK " + trackName (pad), kMessageTicks);
}

void StepPads::editStepPad (int pad, bool command)
{
    // The pad is only a position on the shown page. The step index is what the pattern edits use,
    // while the selection and hold state keep the pad number.
    const int step = tarvo::edit::stepOfKey (panel.stepPage.load(), pad);
    if (presses.functionLatch())
        resetStepSettings (step);
    else if (command)
        selectStepPad (pad, step);
    else
        holdStepPad (pad, step);
}

void StepPads::resetStepSettings (int step)
{
    {
        // The step gets default settings except for trig and velocity, which are copied over first
        // so that clearing neither adds nor removes a trigger.
        PatternChange change (bank, bank.currentIndex());
        auto& s = change.track (live.selectedTrack.load()).steps[step];
        seq::Step fresh;
        fresh.trig = s.trig;
        fresh.velocity = s.velocity;
        s = fresh;
        change.markIfChanged();
    }
    bank.push();
    view.showMessage (stepText (step) + " CLEARED", kMessageTicks);
}

void StepPads::selectStepPad (int pad, int step)
{
    // Selected pads are bits of a mask: pad 3 is 1 << 3 = 8. A press on a pad already in an active
    // selection takes it out, any other press adds it.
    const auto bit = (std::uint16_t) (1u << pad);
    if (presses.selectionActive() && (presses.selectedSteps() & bit) != 0)
    {
        presses.setSelectedSteps ((std::uint16_t) (presses.selectedSteps() & ~bit));
        // Removing the last pad ends the selection altogether, so the held pad must be reset to -1
        // along with it.
        if (presses.selectedSteps() == 0)
        {
            presses.setSelectionActive (false);
            presses.setHeldPad (-1);
            return view.showMessage ("STEP RELEASED", kMessageTicks);
        }
        // When the held pad itself leaves, the lowest remaining one takes its place. x & -x keeps
        // only the lowest set bit: pads 1, 2 and 4 give binary 10110, which becomes 10, so pad 1
        // is held.
        if (pad == presses.heldPad())
            presses.setHeldPad (juce::findHighestSetBit (presses.selectedSteps() & -presses.selectedSteps()));
        return view.showMessage (juce::String (links.selectedPadCount()) + " STEPS HELD", kMessageTicks);
    }
    // Bits left over from an earlier selection are dropped before a new one begins.
    if (! presses.selectionActive())
        presses.setSelectedSteps (0);
    presses.setSelectionActive (true);
    presses.setSelectedSteps ((std::uint16_t) (presses.selectedSteps() | bit));
    // A pad that is already held stays the held one as more pads join.
    if (presses.heldPad() < 0)
        presses.setHeldPad (pad);
    presses.setHeldStepLocked (true); // no release toggles a selected step
    const int count = links.selectedPadCount();
    view.showMessage (count == 1 ? stepText (step) + " HELD -- TURN A KNOB, EXIT TO RELEASE"
                                 : juce::String (count) + " STEPS HELD -- TURN A KNOB",
                      kMessageTicks);
}

void StepPads::holdStepPad (int pad, int step)
{
    if (presses.holdAgain (pad, presses.pressingHand()))
        return; // a second hand on the held pad leaves the hold as the first made it
    // Read once, so the length change, the accent and the slide below all go to the same track
    // even if the selection changes meanwhile.
    const int t = live.selectedTrack.load();
    presses.holdPlainly (pad, presses.pressingHand());
    presses.setHeldStepLocked (false);
    presses.setPainting (false);
    {
        PatternChange change (bank, bank.currentIndex());
        auto& track = change.track (t);
        // Taken before the slide branch below can set trig: an empty step turns painting on, a
        // filled one turns it off.
        presses.setPaintOn (track.steps[step].trig == 0);
        // Pressing beyond the end lengthens the track just enough to include the step: step 20 on
        // a track of length 16 makes it 21.
        if (step >= track.length)
            track.length = step + 1; // published with the next hand-over
        change.markIfChanged();
    }
    // An armed accent is handled before an armed slide, so with both armed only the accent is
    // applied.
    if (presses.accentArmed())
        return view.showMessage (editing.setStepSetting (t, step, PatternEditing::StepSetting::accent, 0), kMessageTicks);
    if (! presses.slideArmed())
        return;
    bool slide = false;
    {
        PatternChange change (bank, bank.currentIndex());
        auto& s = change.track (t).steps[step];
        // A slide needs a step that plays, so the trigger is set too, and it stays set when this
        // press turns the slide off.
        s.trig = 1;
        s.slide = s.slide != 0 ? 0 : 1;
        slide = s.slide != 0;
        change.markIfChanged();
    }
    bank.push();
    view.showMessage (stepText (step) + (slide ? " SLIDE" : " JUMP"), kMessageTicks);
}

bool StepPads::handleTrackCell (const juce::String& id, const juce::MouseEvent& e)
{
    const int cell = cellOf (id);
    const int t = trackForCell (cell);
    if (t < 0)
        return false;
    // Only the selection is capped at 15. Note learning, muting and the second-press test use the
    // cell's own track number.
    const int selected = std::min (t, 15);
    if (e.mods.isPopupMenu())
    {
        // Learning a pad note disarms learnArmed first and drops the FUNCTION latch, so the latch
        // can't change the next press.
        live.selectedTrack.exchange (selected);
        midi.learnArmed.exchange (-1);
        midi.padNoteLearn.exchange (t);
        presses.setFunctionLatch (false);
        view.showMessage ("SLOT " + juce::String (t + 1) + " : PLAY A NOTE", kMessageTicks);
    }
    else if (presses.functionLatch())
    {
        presses.setFunctionLatch (false);
        editing.toggleTrackMute (t);
        view.showMessage (trackName (t) + (links.trackMuted (t) ? " MUTED" : " ON"), kMessageTicks);
    }
    else if (live.selectedTrack.exchange (selected) == t)
        live.requestTrigger (t, LiveRequests::Source::editor); // a second press plays the track
    if (windows.kitOpen())
        links.syncKitCursor();
    view.repaintAll();
    return true;
}

int StepPads::trackOfPress (const juce::String& id) const
{
    // While the mute window is open the step pads stand for tracks, counted from 1 in the id:
    // "step5" gives track 4. Otherwise only track cells name a track.
    if (windows.muteOpen() && id.startsWith ("step"))
        return id.getTrailingIntValue() - 1;
    return trackForCell (cellOf (id));
}

bool StepPads::prepareMute (const juce::String& id)
{
    const int t = trackOfPress (id);
    if (t < 0)
        return false;
    // Nothing is muted yet; the press flips the track's bit in the prepared mask, so a second
    // press takes it back. With tracks 0 and 2 prepared (binary 101), pressing track 2 leaves 001
    // and a count of 1. Tracks from 16 up have no bit, but the press still counts as handled.
    if (t < kPads)
    {
        presses.setPreparedMutes ((std::uint16_t) (presses.preparedMutes() ^ (1u << t)));
        const int count = juce::countNumberOfBits ((juce::uint32) presses.preparedMutes());
        view.showMessage (count == 0 ? juce::String ("MUTES: NONE PREPARED")
                                     : "MUTES: " + juce::String (count) + " -- RELEASE SHIFT",
                          kMessageTicks);
    }
    return true;
}

bool StepPads::muteWindowPress (const juce::String& id)
{
    const int t = trackOfPress (id);
    if (t < 0)
        return false;
    // Unlike prepareMute, this mutes at once. The message asks for the state after the toggle, so
    // the order of the two calls matters.
    if (t < kPads)
    {
        editing.toggleTrackMute (t);
        view.showMessage (trackName (t) + (links.trackMuted (t) ? " MUTED" : " ON"), kMessageTicks);
    }
    return true;
}
} // namespace tarvo::ui::panel
