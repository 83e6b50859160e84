// Presses on the step pads and the track cells, and the mute presses.
#include "ui/editor/SkinEditor.h"

#include "editing/PatternChange.h"
#include "editing/StepEdits.h"

namespace tarvo::ui::panel
{
namespace
{
constexpr int kMessageTicks = 45;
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

void SkinEditor::pressStepPad (int pad, bool command)
{
    if (pad < 0 || pad >= kPads)
        return;
    if (processor.getPatterns().padsPickPattern.load())
        return pickPattern (pad, command);
    if (! processor.getPanel().gridEdit.load())
        return playPad (pad);
    editStepPad (pad, command);
}

void SkinEditor::pickPattern (int pad, bool command)
{
    auto& bank = processor.getPatterns();
    if (command)
        return showMessage (bank.chainAdd (PatternBank::kPatternsPerBank * bank.bankShown.load() + pad), kMessageTicks);
    const int chosen = bank.choosePatternInBank (pad);
    showMessage (chosen == bank.pendingIndex() ? "NEXT " + PatternBank::patternName (chosen) + " AT PATTERN END"
                                               : "PATTERN " + PatternBank::patternName (bank.currentIndex()),
                 kMessageTicks);
}

void SkinEditor::playPad (int pad)
{
    if (! pressState.functionLatch())
        return processor.getLive().requestTrigger (pad, LiveRequests::Source::editor);
    processor.getLive().selectedTrack.exchange (pad);
    pressState.setFunctionLatch (false);
    showMessage ("TRACK " + trackName (pad), kMessageTicks);
}

void SkinEditor::editStepPad (int pad, bool command)
{
    const int step = tarvo::edit::stepOfKey (processor.getPanel().stepPage.load(), pad);
    if (pressState.functionLatch())
        resetStepSettings (step);
    else if (command)
        selectStepPad (pad, step);
    else
        holdStepPad (pad, step);
}

void SkinEditor::resetStepSettings (int step)
{
    auto& bank = processor.getPatterns();
    {
        PatternChange change (bank, bank.currentIndex());
        auto& s = change.track (processor.getLive().selectedTrack.load()).steps[step];
        seq::Step fresh;
        fresh.trig = s.trig;
        fresh.velocity = s.velocity;
        s = fresh;
        change.markIfChanged();
    }
    pushPattern();
    showMessage (stepText (step) + " CLEARED", kMessageTicks);
}

void SkinEditor::selectStepPad (int pad, int step)
{
    const auto bit = (std::uint16_t) (1u << pad);
    if (pressState.selectionActive() && (pressState.selectedSteps() & bit) != 0)
    {
        pressState.setSelectedSteps ((std::uint16_t) (pressState.selectedSteps() & ~bit));
        if (pressState.selectedSteps() == 0)
        {
            pressState.setSelectionActive (false);
            pressState.setHeldPad (-1);
            return showMessage ("STEP RELEASED", kMessageTicks);
        }
        if (pad == pressState.heldPad())
            pressState.setHeldPad (juce::findHighestSetBit (pressState.selectedSteps() & -pressState.selectedSteps()));
        return showMessage (juce::String (selectedPadCount()) + " STEPS HELD", kMessageTicks);
    }
    if (! pressState.selectionActive())
        pressState.setSelectedSteps (0);
    pressState.setSelectionActive (true);
    pressState.setSelectedSteps ((std::uint16_t) (pressState.selectedSteps() | bit));
    if (pressState.heldPad() < 0)
        pressState.setHeldPad (pad);
    pressState.setHeldStepLocked (true); // no release toggles a selected step
    const int count = selectedPadCount();
    showMessage (count == 1 ? stepText (step) + " HELD -- TURN A KNOB, EXIT TO RELEASE"
                            : juce::String (count) + " STEPS HELD -- TURN A KNOB",
                 kMessageTicks);
}

void SkinEditor::holdStepPad (int pad, int step)
{
    auto& bank = processor.getPatterns();
    const int t = processor.getLive().selectedTrack.load();
    pressState.setHeldPad (pad);
    pressState.setHeldStepLocked (false);
    pressState.setPainting (false);
    {
        PatternChange change (bank, bank.currentIndex());
        auto& track = change.track (t);
        pressState.setPaintOn (track.steps[step].trig == 0);
        if (step >= track.length)
            track.length = step + 1; // published with the next hand-over
        change.markIfChanged();
    }
    if (pressState.accentArmed())
        return showMessage (
            processor.getPatternEditing().setStepSetting (t, step, PatternEditing::StepSetting::accent, 0),
            kMessageTicks);
    if (! pressState.slideArmed())
        return;
    bool slide = false;
    {
        PatternChange change (bank, bank.currentIndex());
        auto& s = change.track (t).steps[step];
        s.trig = 1;
        s.slide = s.slide != 0 ? 0 : 1;
        slide = s.slide != 0;
        change.markIfChanged();
    }
    pushPattern();
    showMessage (stepText (step) + (slide ? " SLIDE" : " JUMP"), kMessageTicks);
}

bool SkinEditor::handleTrackCell (const juce::String& id, const juce::MouseEvent& e)
{
    const int cell = cellOf (id);
    const int t = trackForCell (cell);
    if (t < 0)
        return false;
    const int selected = std::min (t, 15);
    auto& live = processor.getLive();
    if (e.mods.isPopupMenu())
    {
        live.selectedTrack.exchange (selected);
        processor.getMidiInput().learnArmed.exchange (-1);
        processor.getMidiInput().padNoteLearn.exchange (t);
        pressState.setFunctionLatch (false);
        showMessage ("SLOT " + juce::String (t + 1) + " : PLAY A NOTE", kMessageTicks);
    }
    else if (pressState.functionLatch())
    {
        pressState.setFunctionLatch (false);
        processor.getPatternEditing().toggleTrackMute (t);
        showMessage (trackName (t) + (trackMuted (t) ? " MUTED" : " ON"), kMessageTicks);
    }
    else if (live.selectedTrack.exchange (selected) == t)
        live.requestTrigger (t, LiveRequests::Source::editor); // a second press plays the track
    if (windowState.kitOpen())
        syncKitCursor();
    repaint();
    return true;
}

int SkinEditor::trackOfPress (const juce::String& id) const
{
    if (windowState.muteOpen() && id.startsWith ("step"))
        return id.getTrailingIntValue() - 1;
    return trackForCell (cellOf (id));
}

bool SkinEditor::prepareMute (const juce::String& id)
{
    const int t = trackOfPress (id);
    if (t < 0)
        return false;
    if (t < kPads)
    {
        pressState.setPreparedMutes ((std::uint16_t) (pressState.preparedMutes() ^ (1u << t)));
        const int count = juce::countNumberOfBits ((juce::uint32) pressState.preparedMutes());
        showMessage (count == 0 ? juce::String ("MUTES: NONE PREPARED")
                                : "MUTES: " + juce::String (count) + " -- RELEASE SHIFT",
                     kMessageTicks);
    }
    return true;
}

bool SkinEditor::muteWindowPress (const juce::String& id)
{
    const int t = trackOfPress (id);
    if (t < 0)
        return false;
    if (t < kPads)
    {
        processor.getPatternEditing().toggleTrackMute (t);
        showMessage (trackName (t) + (trackMuted (t) ? " MUTED" : " ON"), kMessageTicks);
    }
    return true;
}
} // namespace tarvo::ui::panel
