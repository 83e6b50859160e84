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
    if (songWindow)
        songWindowKey (id);
    else if (kitWindow)
        kitWindowKey (id);
    else if (fxPage)
        fxWindowKey (id);
    else if (lfoPage)
        return true; // the LFO page takes the keys and does nothing with them
    else if (tempoWindow)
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
    if (grid && heldPad >= 0 && horizontal)
        return nudgeMicroTiming (right);
    if (functionLatch && grid && horizontal)
    {
        functionLatch = false;
        showMessage (processor.getPatternEditing().shiftTrack (t, right ? 1 : -1), kMessageTicks);
        return true;
    }
    if (functionLatch && processor.getLive().recordOn.load() && grid && heldPad < 0 && ! selectionActive && ! horizontal)
    {
        if (! shiftSeen)
            functionLatch = false;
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
    const int amount = (right ? 1 : -1) * (functionLatch ? kFunctionNudge : 1);
    functionLatch = false;
    const int t = processor.getLive().selectedTrack.load();
    const int page = processor.getPanel().stepPage.load();
    auto& editing = processor.getPatternEditing();
    juce::String text;
    for (int k = 0; k < 16; ++k)
    {
        if (k != heldPad && ! (selectionActive && ((selectedSteps >> k) & 1u) != 0))
            continue;
        const int step = tarvo::edit::stepOfKey (page, k);
        const int micro = processor.getPatterns().current().tracks[t].steps[step].micro;
        const auto result = editing.setStepSetting (t, step, PatternEditing::StepSetting::micro, micro + amount);
        if (k == heldPad)
            text = result;
    }
    showMessage (text, kMessageTicks);
    return true;
}
} // namespace tarvo::ui::panel
