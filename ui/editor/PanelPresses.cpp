// The press road: every press and release of the panel, real or simulated,
// goes through mouseDown and mouseUp; the place of the press decides.
#include "ui/editor/SkinEditor.h"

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

// The handlers are tried from the most special to the plain control, and the first that takes the
// press ends it. Moving one changes which part wins where zones overlap.
void SkinEditor::mouseDown (const juce::MouseEvent& e)
{
    const auto p = toPanel (e.position);
    const bool context = e.mods.isPopupMenu();
    if (const auto* shown = pressShownAt (p))
    {
        // Set before any handler can return, so the control looks pressed whatever the press leads
        // to; mouseUp clears it.
        pressId = shown->id;
        repaintPanelZone (shown->bounds().toFloat().expanded (kPressGrowth));
    }
    const bool learning = processor.getMidiLearn().learnMode();
    if (! context && ! learning && pressLcdWindow (e, p))
        return;
    // A simulated click passes on even in learn mode. Otherwise a command sent through
    // pressCommand would count as the choice of a control to learn.
    if (learning && ! context && ! pressState.simulatedClick())
        return learnClick (p);
    if (windowState.songOpen() && songCellPress (e, p))
        return;
    if (context && ! pressState.functionLatch() && contextStep (e, p))
        return;
    if (! context && pressPageLeds (p))
        return;
    const auto* r = p2::hit (p);
    // The LCD is asked before the null test because its zones may take a press where no control
    // was hit.
    if (pressLcd (e, p, context) || r == nullptr)
        return;
    dispatchPress (r->id, e);
    repaint();
}

const p2::Control* SkinEditor::pressShownAt (juce::Point<float> p)
{
    const auto* c = p2::hit (p);
    const bool shows = c != nullptr
                       && (c->kind == p2::Kind::button || c->kind == p2::Kind::trackCell || c->kind == p2::Kind::stepPad);
    return shows ? c : nullptr;
}

bool SkinEditor::pressLcdWindow (const juce::MouseEvent& e, juce::Point<float> p)
{
    if (windowState.tempoOpen() && p2::find ("display")->contains (p))
    {
        windowZonePress (e, p); // the tempo window's drag: the display takes the press
        return true;
    }
    // A press the kit window does not take still goes on to the effects window.
    if (windowState.kitOpen() && kitZonePress (e, p))
        return true;
    return windowState.fxOpen() && windowZonePress (e, p);
}

bool SkinEditor::pressPageLeds (juce::Point<float> p)
{
    if (windowState.coversKnobs())
        return false;
    const auto* led = p2::hitAll (p);
    if (! processor.getPatterns().padsPickPattern.load() && led != nullptr && juce::String (led->id).startsWith ("barLed"))
    {
        // LED ids count from 1 and pages from 0: "barLed3" asks for page 2.
        showMessage (processor.getPatternEditing().pageByLed (juce::String (led->id).getTrailingIntValue() - 1),
                     kMessageTicks);
        repaint();
        return true;
    }
    const int k = pageLedUnder (p);
    if (k < 0)
        return false;
    choosePageByLed (k);
    return true;
}

bool SkinEditor::pressLcd (const juce::MouseEvent& e, juce::Point<float> p, bool context)
{
    if (windowState.coversKnobs())
        return false;
    if (lcdZonePress (e, p, context))
        return true;
    // A context press on an LCD knob is left to dispatchPress, provided a control lies under it.
    if (context || lcdKnobAt (p) < 0)
        return false;
    pressKnob (e);
    return true;
}

void SkinEditor::dispatchPress (const juce::String& id, const juce::MouseEvent& e)
{
    // Tested first, so EXIT works whichever window is open.
    if (id == "exitBtn")
        return backToSteps();
    if (windowState.songOpen() && pressInSongWindow (id))
        return;
    // The arrows and ENTER serve a window only while one is open; otherwise they fall through to
    // the tests below.
    if ((windowState.coversKnobs() || windowState.songOpen()) && isWindowKey (id))
    {
        id == "enterBtn" ? pressEnter() : pressArrow (id);
        return;
    }
    // Shift has to come without Ctrl or the right button, and a control that prepareMute refuses
    // goes on as a normal press.
    if (e.mods.isShiftDown() && ! e.mods.isCtrlDown() && ! e.mods.isRightButtonDown() && prepareMute (id))
        return;
    if (windowState.muteOpen() && muteWindowPress (id))
        return;
    if (handleTrackCell (id, e))
        return;
    if (id.startsWith ("step"))
        return pressStepPad (id.getTrailingIntValue() - 1, e.mods.isCommandDown());
    pressButton (id, e);
}

bool SkinEditor::pressInSongWindow (const juce::String& id)
{
    auto& song = processor.getSongEditing();
    // The function latch serves one press: it is cleared before the action, and the three
    // transport buttons then copy, clear or paste instead of running the transport.
    if (pressState.functionLatch() && (id == "rec" || id == "play" || id == "stop"))
    {
        pressState.setFunctionLatch (false);
        showMessage (id == "rec" ? song.copy() : id == "play" ? song.clear() : song.paste(), kMessageTicks);
        songMove (0);
        return true;
    }
    // Outside the mutes column the step pads are not taken here and keep their usual work.
    if (! id.startsWith ("step") || songColumn() != tarvo::seq::SongField::mutes)
        return false;
    showMessage (song.toggleMute (songRow, id.getTrailingIntValue() - 1), kMessageTicks);
    return true;
}

void SkinEditor::mouseUp (const juce::MouseEvent&)
{
    // Only a fill begun by a press is ended here; one that is on without fillHeld stays on.
    if (pressState.fillHeld())
    {
        processor.getSequencer().fill.exchange (false);
        pressState.setFillHeld (false);
    }
    // The repaint needs the id, so it comes before the clear.
    if (pressId.isNotEmpty())
        repaintControl (pressId, true);
    pressId.clear();
    // Has to run before the held pad is reset below, since it reads that pad. An active selection
    // keeps the pad held.
    releaseHeldStep();
    releaseKnobGestures();
    if (! pressState.selectionActive())
        pressState.setHeldPad (-1);
    repaint();
}

void SkinEditor::releaseHeldStep()
{
    if (pressState.heldPad() < 0)
        return;
    // A step is toggled on release, not on press, so that holding it can serve other edits. If a
    // lock, accent, slide or painting was in play, the release changes nothing.
    if (! pressState.heldStepLocked() && ! pressState.accentArmed() && ! pressState.slideArmed() && ! pressState.painting())
    {
        const int track = processor.getLive().selectedTrack.load();
        const int step = tarvo::edit::stepOfKey (processor.getPanel().stepPage.load(), pressState.heldPad());
        // The lock itself happens inside this condition, and only with key mode on, a key held and
        // a valid note. If lockStepPitch returns false, the step is toggled as usual.
        const bool pitched = processor.getMidiInput().keyMode.load() && pianoKeysHeld != 0 && lastPianoNote >= 0
                             && processor.getPitch().lockStepPitch (track, step, lastPianoNote);
        // Pitch is shown relative to note 60: step index 7 with note 64 reads "S8 PITCH 4".
        if (pitched)
            showMessage ("S" + juce::String (step + 1) + " PITCH " + juce::String (lastPianoNote - 60), kMessageTicks);
        else
            processor.getPatternEditing().toggleStep (track, pressState.heldPad(), -1.0f);
        pushPattern();
    }
    // Stands outside the test above, so a release that toggled nothing also disarms the accent.
    pressState.setAccentArmed (false); // the accent mode serves one press
}

void SkinEditor::pressCommand (const juce::String& id, bool down)
{
    if (id.startsWith ("bar:"))
        return topBar.press (id.substring (4), down);
    const auto* c = p2::find (id);
    if (c == nullptr || c->bounds().isEmpty())
        return; // an unknown id or a control without a rectangle is never pressed
    // Goes from panel units to component pixels, which mouseDown turns back with toPanel. At scale
    // 0.8 with the panel at (0, 44), the centre (100, 50) becomes (80, 84).
    const auto at = c->bounds().toFloat().getCentre() * scale + panelZone.getPosition().toFloat();
    const auto now = juce::Time::getCurrentTime();
    const juce::MouseEvent e (juce::Desktop::getInstance().getMainMouseSource(), at,
                              juce::ModifierKeys (juce::ModifierKeys::leftButtonModifier), 1.0f, 0.0f, 0.0f, 0.0f, 0.0f,
                              this, this, now, at, now, 1, false);
    // The flag spans just this call, so a real click that follows is not mistaken for a simulated
    // one.
    pressState.setSimulatedClick (true);
    down ? mouseDown (e) : mouseUp (e);
    pressState.setSimulatedClick (false);
}

// Lets go of what is held without acting on it: unlike mouseUp, it toggles no step and leaves the
// accent mode as it is.
void SkinEditor::releaseHeldInputs()
{
    if (pressState.fillHeld())
        processor.getSequencer().fill.exchange (false);
    pressState.setFillHeld (false);
    if (! pressState.selectionActive())
        pressState.setHeldPad (-1);
    pianoKeysHeld = 0;
}
} // namespace tarvo::ui::panel
