// Presses that depend on what lies under the pointer: context clicks, learn
// clicks, the LCD's zones and the pointer's clipboard shortcuts.
#include "ui/editor/SkinEditor.h"

#include "ui/editor/CommandLabels.h"
#include "ui/project/SampleChooser.h"

namespace tarvo::ui::panel
{
namespace
{
constexpr int kMessageTicks = 45;
constexpr int kFlashTicks = 10;
const juce::Colour kCopyFlash (0xFFFD4633), kPasteFlash (0xFF3FD06A), kClearFlash (0xFFFFFFFF);

// The number - 1 of an id that starts with prefix ("data3" 2), -1 for another id.
int indexAfter (const juce::String& id, const char* prefix)
{
    return id.startsWith (prefix) ? id.getTrailingIntValue() - 1 : -1;
}

juce::String idOf (const p2::Control* c) { return c != nullptr ? juce::String (c->id) : juce::String(); }

// The data knob 0..7 of the row under p (LEDs included), -1 for none.
int dataKnobUnder (juce::Point<float> p)
{
    const int k = indexAfter (idOf (p2::hitAll (p)), "data");
    return k >= 0 && k < 8 ? k : -1;
}

// Context clicks on these open the press or reload menu, never the MIDI menu.
bool hasOwnMenu (const juce::String& id)
{
    if (id == "reloadBtn" || id == "barBtn" || id.startsWith ("barLed") || id.startsWith ("step"))
        return true;
    for (int cell = 0; cell < kCells; ++cell)
        if (trackCellId (cell) == id)
            return true;
    return false;
}
} // namespace

juce::String SkinEditor::commandUnder (juce::Point<float> p, juce::String& label) const
{
    juce::String id;
    if (const int led = pageLedUnder (p); led >= 0)
        id = "pageLed" + juce::String (led + 1);
    else if (const auto* c = p2::hitAll (p))
    {
        id = c->id;
        if ((c->kind == p2::Kind::led && ! id.startsWith ("barLed")) || c->kind == p2::Kind::knobCap
            || id.startsWith ("data"))
            id.clear();
    }
    if (id.isNotEmpty())
        label = commandLabel (id);
    return id;
}

bool SkinEditor::targetUnder (juce::Point<float> p, tarvo::ClipKind& kind, int& n, int* track) const
{
    if (track != nullptr)
        *track = -1;
    if (windowState.coversKnobs() || windowState.songOpen() || windowState.muteOpen() || learnsAsController (p))
        return false;
    const auto* c = p2::hitAll (p);
    if (c == nullptr)
        return false;
    const juce::String id (c->id);
    if (c->kind == p2::Kind::trackCell)
    {
        n = -1;
        for (int cell = 0; cell < kCells; ++cell)
            if (trackCellId (cell) == id)
                n = trackForCell (cell);
        kind = tarvo::ClipKind::track;
        if (track != nullptr)
            *track = n;
        return n >= 0;
    }
    if (id.startsWith ("barLed") || id == "barBtn")
    {
        kind = tarvo::ClipKind::page;
        n = id == "barBtn" ? processor.getPanel().stepPage.load() : indexAfter (id, "barLed");
        return true;
    }
    if (c->kind != p2::Kind::stepPad)
        return false;
    const int pad = indexAfter (id, "step");
    auto& bank = processor.getPatterns();
    if (bank.padsPickPattern.load())
    {
        kind = tarvo::ClipKind::pattern;
        n = tarvo::PatternBank::kPatternsPerBank * bank.bankShown.load() + pad;
    }
    else
    {
        kind = tarvo::ClipKind::step;
        n = processor.getKnobs().targetStep (pad);
    }
    return true;
}

bool SkinEditor::learnsAsController (juce::Point<float> p) const
{
    if (idOf (p2::hit (p)).startsWith ("data"))
        return true;
    return ! (windowState.coversKnobs()) && lcdKnobAt (p) >= 0;
}

void SkinEditor::learnClick (juce::Point<float> p)
{
    int knob = lcdKnobAt (p);
    if (knob < 0)
        knob = dataKnobUnder (p);
    if (knob >= 0)
    {
        auto& input = processor.getMidiInput();
        input.learnArmed.exchange (-1);
        input.knobCcLearn.exchange (knob);
        showMessage (juce::String::charToString ((juce::juce_wchar) ('A' + knob)) + " TURN CC", kMessageTicks);
    }
    else
    {
        juce::String label;
        if (const auto command = commandUnder (p, label); command.isNotEmpty())
        {
            processor.getMidiLearn().armLearning (command, label);
            showMessage ("LEARN " + label, kMessageTicks);
        }
    }
    repaint();
}

bool SkinEditor::contextStep (const juce::MouseEvent& e, juce::Point<float> p)
{
    contextId.clear();
    if (pressState.functionLatch())
        return false;
    const auto screen = e.getScreenPosition();
    if (! windowState.songOpen())
    {
        juce::String label;
        const auto command = commandUnder (p, label);
        if (command.isNotEmpty() && ! hasOwnMenu (command))
        {
            openMidiMenu (command, screen);
            return true;
        }
        contextId = command;
    }
    if (idOf (p2::hit (p)) == "reloadBtn")
    {
        openReloadMenu (screen);
        return true;
    }
    auto kind = tarvo::ClipKind::none;
    int n = 0, track = -1;
    if (! targetUnder (p, kind, n, &track))
        return false;
    if (track >= 0)
        processor.getLive().selectedTrack.exchange (juce::jmin (track, 15));
    openPressMenu (kind, n, screen);
    return true;
}

bool SkinEditor::windowZonePress (const juce::MouseEvent& e, juce::Point<float> p)
{
    if (e.mods.isPopupMenu() || processor.getMidiLearn().learnMode())
        return false;
    if (windowState.tempoOpen() && p2::find ("display")->contains (p))
    {
        startWindowDrag (e.position.y);
        return true;
    }
    if (! windowState.fxOpen())
        return false;
    for (int page = 0; page < (int) lcdFxPageZones.size(); ++page)
        if (lcdFxPageZones[(size_t) page].contains (p))
        {
            processor.getPanel().masterFxPage.exchange (page);
            windowState.setLastFxPage (page);
            windowState.setShownFxPage (page);
            repaint();
            return true;
        }
    return false;
}

bool SkinEditor::lcdZonePress (const juce::MouseEvent& e, juce::Point<float> p, bool context)
{
    if (windowState.coversKnobs())
        return false;
    if (lcdKnobAt (p) >= 0)
    {
        pressKnob (e);
        return true;
    }
    if (context)
        return false;
    if (lcdTempoZone.contains (p))
    {
        startTempoDrag (e.y);
        repaint();
        return true;
    }
    if (windowState.songOpen() || windowState.muteOpen())
        return false;
    if (lcdMachineZone.contains (p))
    {
        const int track = juce::jlimit (0, 15, processor.getLive().selectedTrack.load());
        showMenu ({ "machine", {}, tarvo::ClipKind::track, track }, machineMenu (track), menuAt (e.getScreenPosition()),
                  [track] (SkinEditor& editor, int result) {
                      const auto entries = editor.pressMenuEntries (tarvo::ClipKind::track, track);
                      editor.applyMenuChoice (result, tarvo::ClipKind::track, track, entries);
                  });
        return true;
    }
    float position = 0.0f;
    if (! windowState.waveformOff() && waveformViewPossible (position) && p2::find ("display")->contains (p))
    {
        windowState.setWaveformOff (true);
        showMessage ("SHOW KNOBS", kMessageTicks);
        repaint();
        return true;
    }
    return false;
}

bool SkinEditor::clipboardShortcut (juce::juce_wchar c, juce::Point<float> p)
{
    auto kind = tarvo::ClipKind::none;
    int n = 0, track = -1;
    const bool found = targetUnder (p, kind, n, &track);
    if (! found)
        showMessage ("POINT AT A STEP, A PAGE LED, A TRACK CELL OR A PATTERN KEY", kMessageTicks);
    else
    {
        if (track >= 0)
            processor.getLive().selectedTrack.exchange (juce::jmin (track, 15));
        auto& clip = processor.getClipboardEditing();
        showMessage (c == 'c' ? clip.copy (kind, n) : c == 'v' ? clip.paste (kind, n) : clip.clear (kind, n), kMessageTicks);
        flashId = idOf (p2::hitAll (p));
        flashColour = c == 'c' ? kCopyFlash : c == 'v' ? kPasteFlash : kClearFlash;
        flashTicks = kFlashTicks;
    }
    repaint();
    return found;
}

bool SkinEditor::clearLocksUnder (juce::Point<float> p)
{
    int knob = lcdKnobAt (p);
    if (knob < 0)
        knob = dataKnobUnder (p);
    bool found = false;
    if (knob < 0)
    {
        auto kind = tarvo::ClipKind::none;
        int n = 0, track = -1;
        found = targetUnder (p, kind, n, &track);
        if (found && track >= 0)
            processor.getLive().selectedTrack.exchange (juce::jmin (track, 15));
        showMessage (found ? processor.getClipboardEditing().clearLocks (kind, n)
                           : juce::String ("POINT AT A STEP, A PAGE LED, A TRACK CELL, A PATTERN KEY OR A KNOB"),
                     kMessageTicks);
    }
    else
    {
        found = pressState.heldPad() >= 0;
        const int track = processor.getLive().selectedTrack.load();
        showMessage (found ? processor.getClipboardEditing().clearKnobLock (track, knob, processor.getKnobs().targetStep (pressState.heldPad()))
                           : juce::String ("HOLD A STEP, THEN SHIFT + DELETE ON THE KNOB"),
                     kMessageTicks);
    }
    repaint();
    return found;
}

void SkinEditor::chooseTrackSample (int track)
{
    juce::Component::SafePointer<SkinEditor> safe (this);
    project::launchSampleChooser (sampleChooser, "Sample for track " + juce::String (track + 1), project::sampleChooserFolder(),
                                  [safe, track] (const juce::File& file) { sampleChosen (safe, track, file); });
}

void SkinEditor::sampleChosen (juce::Component::SafePointer<SkinEditor> editor, int track, const juce::File& file)
{
    if (editor != nullptr && file.existsAsFile())
        editor->loadTrackSample (track, file);
}
} // namespace tarvo::ui::panel
