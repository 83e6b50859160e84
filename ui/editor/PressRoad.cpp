/*
 * Decides what a press on the panel does and what its release ends. Pointer clicks and command ids
 * share press, a chain of tests that stops at the first taker and ends in dispatchPress for the
 * control hit. The chain reads the pressing hand from PressState, so that hand is set before the
 * tests run. Both kinds of release meet in endPress, where a held step is settled before its hold
 * is dropped.
 */
#include "ui/editor/PressRoad.h"

#include "editing/StepEdits.h"

#include <algorithm>

namespace tarvo::ui::panel
{
namespace
{
constexpr float kPressGrowth = 4.0f; // the press display repaints the control grown by this much
constexpr int kMessageTicks = 45;

const char* const kWindowKeys[] = { "upBtn", "downBtn", "leftBtn", "rightBtn", "enterBtn" };

bool isWindowKey (const juce::String& id)
{
    return std::any_of (std::begin (kWindowKeys), std::end (kWindowKeys), [&] (const char* k) { return id == k; });
}
} // namespace

PressRoad::PressRoad (MidiLearn& lr, LiveRequests& l, PanelState& p, PatternBank& b, PatternEditing& e, SongEditing& s,
                      PitchEditing& pi, MidiInput& m, seq::Sequencer& sq, PressState& ps, WindowState& w, PanelView& v,
                      Controls c)
    : learn (lr), live (l), panel (p), bank (b), editing (e), songEditing (s), pitch (pi), midi (m), sequencer (sq),
      presses (ps), windows (w), view (v), controls (c)
{
}

void PressRoad::press (const juce::MouseEvent& e)
{
    // A command's press leaves pointerDown and pointerHand alone, so a mouse button held at the
    // same time still counts as down and is released by its own hand.
    if (! presses.simulatedClick())
    {
        pointerDown = true;
        pointerHand = Hand::pointer (e.source.getIndex());
        presses.setPressingHand (pointerHand);
    }
    const auto p = view.toPanel (e.position);
    const bool context = e.mods.isPopupMenu();
    showPress (presses.pressingHand(), pressShownAt (p));
    const bool learning = learn.learnMode();
    if (! context && ! learning && pressLcdWindow (e, p))
        return;
    // Only a plain pointer click teaches; in learn mode, context clicks and command presses go on
    // down the chain.
    if (learning && ! context && ! presses.simulatedClick())
        return links.learnClick (p);
    if (windows.songOpen() && links.songCellPress (e, p))
        return;
    if (context && ! presses.functionLatch() && links.contextStep (e, p))
        return;
    if (! context && pressPageLeds (p))
        return;
    const auto* r = p2::hit (p);
    // pressLcd runs before the null test because an LCD zone or knob can take a press where no
    // control is hit.
    if (pressLcd (e, p, context) || r == nullptr)
        return;
    dispatchPress (r->id, e);
    view.repaintAll();
}

const p2::Control* PressRoad::pressShownAt (juce::Point<float> p)
{
    const auto* c = p2::hit (p);
    const bool shows = c != nullptr
                       && (c->kind == p2::Kind::button || c->kind == p2::Kind::trackCell || c->kind == p2::Kind::stepPad);
    return shows ? c : nullptr;
}

bool PressRoad::pressLcdWindow (const juce::MouseEvent& e, juce::Point<float> p)
{
    if (windows.tempoOpen() && p2::find ("display")->contains (p))
    {
        links.windowZonePress (e, p); // the tempo window's drag: the display takes the press
        return true;
    }
    // A kit press that hits no zone falls through to the FX test, whereas an open tempo window
    // keeps a press on the display whatever windowZonePress returns.
    if (windows.kitOpen() && links.kitZonePress (e, p))
        return true;
    return windows.fxOpen() && links.windowZonePress (e, p);
}

bool PressRoad::pressPageLeds (juce::Point<float> p)
{
    if (windows.coversKnobs())
        return false;
    const auto* led = p2::hitAll (p);
    if (! bank.padsPickPattern.load() && led != nullptr && juce::String (led->id).startsWith ("barLed"))
    {
        // LED ids count from 1 and the argument from 0: barLed3 passes 2.
        view.showMessage (editing.pageByLed (juce::String (led->id).getTrailingIntValue() - 1), kMessageTicks);
        view.repaintAll();
        return true;
    }
    const int k = pageLedUnder (p);
    if (k < 0)
        return false;
    controls.modeButtons.choosePageByLed (k);
    return true;
}

bool PressRoad::pressLcd (const juce::MouseEvent& e, juce::Point<float> p, bool context)
{
    if (windows.coversKnobs())
        return false;
    if (links.lcdZonePress (e, p, context))
        return true;
    if (context || links.lcdKnobAt (p) < 0)
        return false;
    links.pressKnob (e);
    return true;
}

void PressRoad::dispatchPress (const juce::String& id, const juce::MouseEvent& e)
{
    if (id == "exitBtn")
        return links.backToSteps();
    if (windows.songOpen() && pressInSongWindow (id))
        return;
    // Must precede the button tables: while a window covers the knobs or the song is open, these
    // keys go to the arrows and never reach pressButton.
    if ((windows.coversKnobs() || windows.songOpen()) && isWindowKey (id))
    {
        id == "enterBtn" ? controls.arrows.pressEnter() : controls.arrows.pressArrow (id);
        return;
    }
    auto& pads = controls.pads;
    if (e.mods.isShiftDown() && ! e.mods.isCtrlDown() && ! e.mods.isRightButtonDown() && pads.prepareMute (id))
        return;
    if (windows.muteOpen() && pads.muteWindowPress (id))
        return;
    if (pads.handleTrackCell (id, e))
        return;
    if (id.startsWith ("step"))
        return pads.pressStepPad (id.getTrailingIntValue() - 1, e.mods.isCommandDown());
    pressButton (id, e);
}

bool PressRoad::pressInSongWindow (const juce::String& id)
{
    if (presses.functionLatch() && (id == "rec" || id == "play" || id == "stop"))
    {
        presses.setFunctionLatch (false);
        view.showMessage (id == "rec" ? songEditing.copy() : id == "play" ? songEditing.clear() : songEditing.paste(),
                          kMessageTicks);
        links.songMove (0);
        return true;
    }
    // Outside the mutes column a step press is not taken and goes on to the pads; inside it, step3
    // passes 2 to toggleMute for the cursor's row.
    if (! id.startsWith ("step") || links.songColumn() != tarvo::seq::SongField::mutes)
        return false;
    view.showMessage (songEditing.toggleMute (links.songRow(), id.getTrailingIntValue() - 1), kMessageTicks);
    return true;
}

// A pattern key is pat plus exactly one character; longer ids go to the tables, where ModeButtons
// gets only what PatternButtons refuses.
void PressRoad::pressButton (const juce::String& id, const juce::MouseEvent& e)
{
    // The knobs and the pattern keys come first; no id is in both tables.
    if (id.startsWith ("data") || id == "level" || id == "master")
        links.pressKnob (e);
    else if (id.length() == 4 && id.startsWith ("pat"))
        controls.patternButtons.patternKey (id);
    else if (! controls.patternButtons.press (id))
        controls.modeButtons.press (id);
    view.repaintAll();
}

void PressRoad::release (const juce::MouseEvent& e) { letGoOfPointer (Hand::pointer (e.source.getIndex())); }

// No event comes with this release, so the hand stored at the press is used; with the button
// already up nothing happens.
void PressRoad::releasePointer()
{
    if (pointerDown)
        letGoOfPointer (pointerHand);
}

void PressRoad::letGoOfPointer (const Hand& hand)
{
    pointerDown = false;
    endPress (hand);
    links.releaseKnobGestures();
    view.repaintAll();
}

// A command's release lets go of its own press only: the pad or FILL it holds
// (another hand may still hold them) and its press display. A knob dragged
// meanwhile goes on while the button is down.
void PressRoad::releaseCommand (const Hand& hand)
{
    endPress (hand);
    if (! pointerDown)
        links.releaseKnobGestures();
    view.repaintAll();
}

void PressRoad::endPress (const Hand& hand)
{
    if (presses.letGoOfFill (hand))
        sequencer.fill.exchange (false);
    endShownPress (hand);
    if (! presses.letGoOfPad (hand))
        return;
    // Must come before releaseHold, which can change the held pad to -1 or to the selection's own
    // pad, and the step to settle would be lost.
    releaseHeldStep();
    presses.releaseHold();
}

void PressRoad::showPress (const Hand& hand, const p2::Control* shown)
{
    // Done even for a null control, so each hand keeps at most one entry and endShownPress needs
    // to erase only one.
    endShownPress (hand);
    if (shown == nullptr)
        return;
    shownPresses.push_back ({ hand, shown->id });
    view.repaintPanelZone (shown->bounds().toFloat().expanded (kPressGrowth));
}

void PressRoad::endShownPress (const Hand& hand)
{
    const auto at = std::find_if (shownPresses.begin(), shownPresses.end(), [&] (const ShownPress& s) { return s.hand == hand; });
    if (at == shownPresses.end())
        return;
    view.repaintControl (at->id, true);
    shownPresses.erase (at);
}

juce::StringArray PressRoad::pressedIds() const
{
    juce::StringArray ids;
    for (const auto& s : shownPresses)
        ids.add (s.id);
    return ids;
}

void PressRoad::releaseHeldStep()
{
    if (presses.heldPad() < 0)
        return;
    // The step stays as it is when a knob has locked it, accent or slide is armed, or a drag is
    // painting.
    if (! presses.heldStepLocked() && ! presses.accentArmed() && ! presses.slideArmed() && ! presses.painting())
    {
        const int track = live.selectedTrack.load();
        const int step = tarvo::edit::stepOfKey (panel.stepPage.load(), presses.heldPad());
        // Gives -1 when key mode is off or no piano key is held, and the step is then toggled.
        // Note 60 counts as pitch 0: holding 63 over step index 4 shows S5 PITCH 3. When
        // lockStepPitch returns false, the step is toggled instead.
        const int note = midi.keyMode.load() ? links.heldPianoNote() : -1;
        const bool pitched = note >= 0 && pitch.lockStepPitch (track, step, note);
        if (pitched)
            view.showMessage ("S" + juce::String (step + 1) + " PITCH " + juce::String (note - 60), kMessageTicks);
        else
            editing.toggleStep (track, presses.heldPad(), -1.0f);
        bank.push();
    }
    presses.setAccentArmed (false); // the accent mode serves one press
}

void PressRoad::pressCommand (const juce::String& id, const Hand& hand, bool down)
{
    if (id.startsWith ("bar:"))
        return links.barPress (id.substring (4), hand, down);
    const auto* c = p2::find (id);
    if (c == nullptr || c->bounds().isEmpty())
        return; // an unknown id or a control without a rectangle is never pressed
    if (! down)
        return releaseCommand (hand);
    const auto e = links.clickAt (c->bounds().toFloat().getCentre());
    presses.setPressingHand (hand);
    press (e);
    // Without this the pointer's next press would still count as simulated and would not set
    // pointerDown.
    presses.setPressingHand (pointerHand);
}

void PressRoad::releaseHeldInputs()
{
    pointerDown = false;
    // Asked before dropFill, after which no hand is on FILL. releaseHeldStep is not called here,
    // so letting go this way toggles no step.
    if (presses.fillHeld())
        sequencer.fill.exchange (false);
    presses.dropFill();
    presses.releaseHold();
    shownPresses.clear();
    links.dropPianoKeys();
}
} // namespace tarvo::ui::panel
