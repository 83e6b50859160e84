// ENTER and the arrow buttons: an open LCD window takes them first; otherwise
// they nudge micro timing, shift or transpose the track, change the selected
// track or the track's length.
#include "ui/editor/SkinEditor.h"

#include "editing/PatternChange.h"
#include "editing/StepEdits.h"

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

bool SkinEditor::pressEnter()
{
    if (projectWindow.isVisible())
        return false;
    if (! arrowInWindow ("enterBtn"))
        processor.getLive().requestTrigger (processor.getLive().selectedTrack.load(), LiveRequests::Source::editor);
    repaint();
    return true;
}

bool SkinEditor::arrowInWindow (const juce::String& id)
{
    if (windowState.songOpen())
        songWindowKey (id);
    else if (windowState.kitOpen())
        kitWindowKey (id);
    else if (windowState.fxOpen())
        fxWindowKey (id);
    else if (windowState.lfoOpen())
        return true; // the LFO page takes the keys and does nothing with them
    else if (windowState.tempoOpen())
        tempoWindowKey (id);
    else
        return false;
    return true;
}

bool SkinEditor::pressArrow (const juce::String& id)
{
    if (projectWindow.isVisible() || ! isArrow (id))
        return false;
    repaint();
    if (arrowInWindow (id))
        return true;

    const int t = processor.getLive().selectedTrack.load();
    const bool grid = processor.getPanel().gridEdit.load();
    const bool right = id == "rightBtn", horizontal = right || id == "leftBtn", up = id == "upBtn";
    if (grid && pressState.heldPad() >= 0 && horizontal)
        return nudgeMicroTiming (right);
    if (pressState.functionLatch() && grid && horizontal)
    {
        pressState.setFunctionLatch (false);
        showMessage (processor.getPatternEditing().shiftTrack (t, right ? 1 : -1), kMessageTicks);
        return true;
    }
    if (pressState.functionLatch() && processor.getLive().recordOn.load() && grid && pressState.heldPad() < 0 && ! pressState.selectionActive() && ! horizontal)
    {
        if (! pressState.shiftSeen())
            pressState.setFunctionLatch (false);
        juce::String text;
        processor.getPitch().transposeNotes (t, up ? 1 : -1, &text);
        showMessage (text, kMessageTicks);
        return true;
    }
    if (horizontal)
    {
        processor.getLive().selectedTrack.exchange ((t + (right ? 1 : 15)) % 16);
        return true;
    }
    auto& bank = processor.getPatterns();
    {
        PatternChange change (bank, bank.currentIndex());
        auto& length = change.track (t).length;
        length = up ? std::min (length + 1, seq::kMaxSteps) : length < 3 ? 1 : length - 1;
        change.markIfChanged();
    }
    pushPattern();
    return true;
}

bool SkinEditor::nudgeMicroTiming (bool right)
{
    const int amount = (right ? 1 : -1) * (pressState.functionLatch() ? kFunctionNudge : 1);
    pressState.setFunctionLatch (false);
    const int t = processor.getLive().selectedTrack.load();
    const int page = processor.getPanel().stepPage.load();
    auto& editing = processor.getPatternEditing();
    juce::String text;
    for (int k = 0; k < 16; ++k)
    {
        if (k != pressState.heldPad() && ! (pressState.selectionActive() && ((pressState.selectedSteps() >> k) & 1u) != 0))
            continue;
        const int step = tarvo::edit::stepOfKey (page, k);
        const int micro = processor.getPatterns().current().tracks[t].steps[step].micro;
        const auto result = editing.setStepSetting (t, step, PatternEditing::StepSetting::micro, micro + amount);
        if (k == pressState.heldPad())
            text = result;
    }
    showMessage (text, kMessageTicks);
    return true;
}
} // namespace tarvo::ui::panel
