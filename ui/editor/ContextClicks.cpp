// Presses that depend on what lies under the pointer: context clicks, learn
// clicks, the LCD's zones and the pointer's clipboard shortcuts.
#include "ui/editor/ContextClicks.h"

#include "ui/editor/CommandLabels.h"
#include "ui/editor/PanelControls.h"

#include <utility>

namespace tarvo::ui::panel
{
namespace
{
constexpr int kMessageTicks = 45;
const juce::Colour kCopyFlash (0xFFFD4633), kPasteFlash (0xFF3FD06A), kClearFlash (0xFFFFFFFF);

// The number - 1 of an id that starts with prefix ("data3" 2), -1 for another id.
int indexAfter (const juce::String& id, const char* prefix)
{
    // An id with the prefix but no number also gives -1, since its trailing value is 0.
    return id.startsWith (prefix) ? id.getTrailingIntValue() - 1 : -1;
}

juce::String idOf (const p2::Control* c) { return c != nullptr ? juce::String (c->id) : juce::String(); }

// The data knob 0..7 of the row under p (LEDs included), -1 for none.
int dataKnobUnder (juce::Point<float> p)
{
    // The upper limit matters because any id that begins with "data" gets this far: "data8" gives
    // knob 7, while "data9" gives 8 and is turned down.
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

ContextClicks::ContextClicks (const Parts& processorParts, PressState& pressState, WindowState& windowState,
                              PanelView& panelView, PanelMenus& panelMenus)
    : parts (processorParts), presses (pressState), windows (windowState), view (panelView), menus (panelMenus)
{
}

// Writes label only when it finds a command, so callers have to test the returned id before they
// use the label.
juce::String ContextClicks::commandUnder (juce::Point<float> p, juce::String& label) const
{
    juce::String id;
    if (const int led = pageLedUnder (p); led >= 0)
        id = "pageLed" + juce::String (led + 1);
    else if (const auto* c = p2::hitAll (p))
    {
        id = c->id;
        // LEDs other than the bar's, knob caps and data knobs are not commands. Data knobs are
        // learned as MIDI controllers instead, which learnClick arms before it asks for a command.
        if ((c->kind == p2::Kind::led && ! id.startsWith ("barLed")) || c->kind == p2::Kind::knobCap
            || id.startsWith ("data"))
            id.clear();
    }
    if (id.isNotEmpty())
        label = commandLabel (id);
    return id;
}

bool ContextClicks::targetUnder (juce::Point<float> p, tarvo::ClipKind& kind, int& n, int* track) const
{
    // Reset before the early returns, so a caller reads -1 for every outcome except a track cell.
    // On a false return only this value counts: kind and n may be untouched or half set.
    if (track != nullptr)
        *track = -1;
    if (windows.coversKnobs() || windows.songOpen() || windows.muteOpen() || learnsAsController (p))
        return false;
    const auto* c = p2::hitAll (p);
    if (c == nullptr)
        return false;
    const juce::String id (c->id);
    if (c->kind == p2::Kind::trackCell)
    {
        // Stays -1 when no cell has this id, which makes the result false even though kind is set.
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
        // The bar button stands for the page in stepPage, while an LED names its own: "barLed3" is
        // page 2.
        n = id == "barBtn" ? parts.panel.stepPage.load() : indexAfter (id, "barLed");
        return true;
    }
    if (c->kind != p2::Kind::stepPad)
        return false;
    const int pad = indexAfter (id, "step");
    // The same pad means a pattern or a step depending on this mode. With bankShown at 1, "step4"
    // is pattern kPatternsPerBank + 3.
    if (parts.patterns.padsPickPattern.load())
    {
        kind = tarvo::ClipKind::pattern;
        n = tarvo::PatternBank::kPatternsPerBank * parts.patterns.bankShown.load() + pad;
    }
    else
    {
        kind = tarvo::ClipKind::step;
        // A pad is not a step number by itself. clearLocksUnder maps the held pad through the same
        // call, so both name the same step.
        n = parts.knobs.targetStep (pad);
    }
    return true;
}

bool ContextClicks::learnsAsController (juce::Point<float> p) const
{
    if (idOf (p2::hit (p)).startsWith ("data"))
        return true;
    return ! (windows.coversKnobs()) && linked.lcdKnobAt (p) >= 0;
}

int ContextClicks::knobUnder (juce::Point<float> p) const
{
    // An LCD knob zone wins over the panel control at the same point.
    const int knob = linked.lcdKnobAt (p);
    return knob >= 0 ? knob : dataKnobUnder (p);
}

void ContextClicks::selectTrack (int track)
{
    // Callers pass on the track from targetUnder as it is, so -1 for a step, page or pattern
    // leaves the selection alone. The cap keeps the index within 0 to 15.
    if (track >= 0)
        parts.live.selectedTrack.exchange (juce::jmin (track, 15));
}

void ContextClicks::learnClick (juce::Point<float> p)
{
    if (const int knob = knobUnder (p); knob >= 0)
    {
        // Clears the other armed learn before this one is set, so this click leaves just the knob
        // waiting. Knob 0 shows "A TURN CC" and knob 7 "H TURN CC".
        parts.input.learnArmed.exchange (-1);
        parts.input.knobCcLearn.exchange (knob);
        view.showMessage (juce::String::charToString ((juce::juce_wchar) ('A' + knob)) + " TURN CC", kMessageTicks);
    }
    else
    {
        juce::String label;
        if (const auto command = commandUnder (p, label); command.isNotEmpty())
        {
            parts.learn.armLearning (command, label);
            view.showMessage ("LEARN " + label, kMessageTicks);
        }
    }
    view.repaintAll();
}

bool ContextClicks::contextStep (const juce::MouseEvent& e, juce::Point<float> p)
{
    // Cleared before any return, so an id from an earlier click cannot be taken for this one.
    lastContextId.clear();
    if (presses.functionLatch())
        return false;
    const auto screen = e.getScreenPosition();
    // With the song window open this whole step is skipped: no MIDI menu opens and lastContextId
    // stays empty.
    if (! windows.songOpen())
    {
        juce::String label;
        const auto command = commandUnder (p, label);
        if (command.isNotEmpty() && ! hasOwnMenu (command))
        {
            menus.controls().openMidiMenu (command, screen);
            return true;
        }
        // Reached with an empty id or one that has its own menu. The id is kept for the press menu
        // below, or for contextId when no press menu opens.
        lastContextId = command;
    }
    if (idOf (p2::hit (p)) == "reloadBtn")
    {
        menus.reload().open (screen);
        return true;
    }
    auto kind = tarvo::ClipKind::none;
    int n = 0, track = -1;
    if (! targetUnder (p, kind, n, &track))
        return false;
    selectTrack (track);
    // The exchange hands the id to the menu and empties the member in one go, so contextId gives
    // nothing once the press menu has taken it.
    menus.press().open (kind, n, screen, std::exchange (lastContextId, {}));
    return true;
}

bool ContextClicks::windowZonePress (const juce::MouseEvent& e, juce::Point<float> p)
{
    // Context clicks and learn presses are handled by contextStep and learnClick, so both are left
    // alone here.
    if (e.mods.isPopupMenu() || parts.learn.learnMode())
        return false;
    if (windows.tempoOpen() && p2::find ("display")->contains (p))
    {
        linked.startWindowDrag (e.position.y);
        return true;
    }
    if (! windows.fxOpen())
        return false;
    const auto zones = linked.lcdZones().fxPages;
    for (int page = 0; page < (int) zones.size(); ++page)
        if (zones[(size_t) page].contains (p))
        {
            // The page goes to the processor's panel state and to both window fields together, so
            // that the three agree.
            parts.panel.masterFxPage.exchange (page);
            windows.setLastFxPage (page);
            windows.setShownFxPage (page);
            view.repaintAll();
            return true;
        }
    return false;
}

bool ContextClicks::lcdZonePress (const juce::MouseEvent& e, juce::Point<float> p, bool context)
{
    if (windows.coversKnobs())
        return false;
    // Tested before the context check, so a context press on a knob zone also goes to pressKnob.
    // The zones further down take plain presses only.
    if (linked.lcdKnobAt (p) >= 0)
    {
        linked.pressKnob (e);
        return true;
    }
    if (context)
        return false;
    const auto zones = linked.lcdZones();
    if (zones.tempo.contains (p))
    {
        linked.startTempoDrag (e.y);
        view.repaintAll();
        return true;
    }
    // Knob zones and the tempo zone still work with the song or mute window open; the machine zone
    // and the waveform do not.
    if (windows.songOpen() || windows.muteOpen())
        return false;
    if (zones.machine.contains (p))
    {
        menus.press().openMachineMenu (juce::jlimit (0, 15, parts.live.selectedTrack.load()), e.getScreenPosition());
        return true;
    }
    // Takes a press anywhere on the display, so it has to come after the smaller zones or it would
    // swallow their presses.
    if (! windows.waveformOff() && linked.waveformPossible() && p2::find ("display")->contains (p))
    {
        windows.setWaveformOff (true);
        view.showMessage ("SHOW KNOBS", kMessageTicks);
        view.repaintAll();
        return true;
    }
    return false;
}

bool ContextClicks::clipboardShortcut (juce::juce_wchar c, juce::Point<float> p)
{
    auto kind = tarvo::ClipKind::none;
    int n = 0, track = -1;
    const bool found = targetUnder (p, kind, n, &track);
    if (! found)
        view.showMessage ("POINT AT A STEP, A PAGE LED, A TRACK CELL OR A PATTERN KEY", kMessageTicks);
    else
    {
        selectTrack (track);
        auto& clip = parts.clipboard;
        // Each clipboard call does its edit and returns the text to show. Any character other than
        // 'c' or 'v' clears the target, so callers have to filter the keys.
        view.showMessage (c == 'c' ? clip.copy (kind, n) : c == 'v' ? clip.paste (kind, n) : clip.clear (kind, n), kMessageTicks);
        const auto id = idOf (p2::hitAll (p));
        linked.flash (id, c == 'c' ? kCopyFlash : c == 'v' ? kPasteFlash : kClearFlash);
        // On the held step, the shortcut is what the hold did, as a knob's lock is: the release toggles nothing.
        if (kind == tarvo::ClipKind::step && presses.heldPad() >= 0 && id == "step" + juce::String (presses.heldPad() + 1))
            presses.setHeldStepLocked (true);
    }
    view.repaintAll();
    return found;
}

bool ContextClicks::clearLocksUnder (juce::Point<float> p)
{
    // A knob goes before a clipboard target, because its lock belongs to one knob on one step,
    // while clearLocks works on the whole target.
    const int knob = knobUnder (p);
    bool found = false;
    if (knob < 0)
    {
        auto kind = tarvo::ClipKind::none;
        int n = 0, track = -1;
        found = targetUnder (p, kind, n, &track);
        if (found)
            selectTrack (track);
        view.showMessage (found ? parts.clipboard.clearLocks (kind, n)
                                : juce::String ("POINT AT A STEP, A PAGE LED, A TRACK CELL, A PATTERN KEY OR A KNOB"),
                          kMessageTicks);
    }
    else
    {
        // The held pad names the step whose lock goes. Without one there is nothing to clear, and
        // the conditional below then shows the hint and does not call targetStep with a negative
        // pad.
        found = presses.heldPad() >= 0;
        const int track = parts.live.selectedTrack.load();
        view.showMessage (found ? parts.clipboard.clearKnobLock (track, knob, parts.knobs.targetStep (presses.heldPad()))
                                : juce::String ("HOLD A STEP, THEN SHIFT + DELETE ON THE KNOB"),
                          kMessageTicks);
    }
    view.repaintAll();
    return found;
}
} // namespace tarvo::ui::panel
