/*
 * Builds the editor's parts around one shared press state and window state, then joins them with
 * callbacks, through which the tick and the lit parts ask the LCD and the inputs for their current
 * values. The tick's links act as well as read: they apply prepared mutes, repaint flashes and
 * take the keyboard focus. Loading a sample and making up a click are small services on top of the
 * same parts.
 */
#include "ui/editor/EditorParts.h"

#include "ui/editor/TrackMute.h"
#include "ui/editor/ViewSignature.h"

namespace tarvo::ui::panel
{
// Members are built in the order the header declares them, whatever this list says. The states and
// the message line must stay declared before the parts that receive them, and the ticker before
// litParts.
EditorParts::EditorParts (TarvoAudioProcessor& p, const Window& w)
    : processor (p),
      window (w),
      pressState (w.bar.heldHands()),
      lcdParts (p, pressState, windowState, w.view, w.look),
      inputParts (p, pressState, windowState, { w.view, w.component, w.look, w.project }),
      ticker ({ p.getSequencer(), p.getPatterns(), p.getLive(), p.getPanel(), p.getKit(), p.getMidiLearn(),
                p.getUndo(), p.getParameterTree() },
              pressState, windowState, w.view, panelMessage),
      litParts ({ p.getSequencer(), p.getPatterns(), p.getLive(), p.getPanel(), p.getSong(), p.getKnobs(),
                  p.getMidiLearn(), p.getMidiInput(), p.getParameterTree() },
                pressState, windowState, ticker)
{
    windowState.muteShown = [&p] (bool open) { p.getNoteMutes().setWindowOpen (open); };
    wireTick();
    wireLitParts();
    wireLcd();
    wireLcdWindows();
    wirePresses();
    wireMenus();
    wireKnobs();
    wireKeys();
}

bool EditorParts::loadTrackSample (int track, const juce::File& file)
{
    auto& samples = processor.getSamples();
    const bool read = samples.loadSample (track, file, true);
    // The outcome is shown whether or not the file was read.
    window.view.showMessage (samples.message(), 60);
    window.view.repaintAll();
    return read;
}

bool EditorParts::trackMuted (int track) const { return panel::trackMuted (processor.getParameterTree(), track); }

juce::MouseEvent EditorParts::clickAt (juce::Point<float> panelPoint) const
{
    const auto at = window.view.fromPanel (panelPoint);
    const auto now = juce::Time::getCurrentTime();
    auto* c = &window.component;
    // The press is complete in itself: its down point and time equal the event's own, with one
    // click and no drag, and the window's component is both target and origin.
    return juce::MouseEvent (juce::Desktop::getInstance().getMainMouseSource(), at,
                             juce::ModifierKeys (juce::ModifierKeys::leftButtonModifier), 1.0f, 0.0f, 0.0f, 0.0f, 0.0f, c,
                             c, now, at, now, 1, false);
}

void EditorParts::wireTick()
{
    // A lambda that captures this local reference refers to lcdParts itself, so it stays valid
    // after the method returns.
    auto& lcd = lcdParts;
    EditorTick::Links l;
    l.showNoteMutes = [&lcd] { lcd.mute().showNoteToggles(); };
    l.applyPreparedMutes = [&lcd] { lcd.mute().applyPrepared(); };
    l.countFlash = [this] {
        if (panelFlash.countDown())
            window.view.repaintControl (panelFlash.controlId(), true);
    };
    // The window system is asked last: asking it is a round trip to the display server.
    l.keepFocus = [this] {
        // Focus is taken when no component of this process has it and no modal one is open, so a
        // text field being typed in keeps it.
        auto& c = window.component;
        if (juce::Component::getCurrentlyFocusedComponent() == nullptr
            && juce::Component::getCurrentlyModalComponent() == nullptr && c.isShowing() && c.getPeer() != nullptr
            && c.getPeer()->isFocused())
            c.grabKeyboardFocus();
    };
    l.followKitTrack = [this, &lcd] {
        // True tells the tick to repaint the panel; when the cursor already stands on the selected
        // track, nothing is done.
        if (processor.getLive().selectedTrack.load() == lcd.kit().track())
            return false;
        lcd.kit().syncCursor();
        return true;
    };
    l.waveformPosition = [&lcd] (float& position) { return lcd.mainPage().waveformViewPossible (position); };
    l.knobDragged = [this] { return inputParts.knobGestures().draggedKnob() >= 0; };
    l.openWindowPrint = [&lcd] { return lcd.mainPage().openWindowPrint(); };
    l.viewSignature = [this] { return viewSignature (processor, pressState.commandHeld()); };
    ticker.setLinks (std::move (l));
}

void EditorParts::wireLitParts()
{
    auto& in = inputParts;
    auto& lcd = lcdParts;
    // These links are read when the lit parts call them, so no value is copied at wiring time.
    LitParts::Links l;
    l.knobValue = [&in] (int knob) { return in.knobValues().knobValue (knob); };
    l.levelKnobValue = [&in] { return in.knobValues().levelKnobValue(); };
    l.heldStep = [&lcd] { return lcd.mainPage().heldStep(); };
    l.songMutesShown = [&lcd] { return lcd.song().field() == seq::SongField::mutes; };
    l.songRow = [&lcd] { return lcd.song().row(); };
    l.pressedIds = [&in] { return in.pressRoad().pressedIds(); };
    l.hoveredId = [&in] { return in.knobWheel().hoveredId(); };
    l.flash = [this] {
        return panelFlash.showing() ? LitParts::Flash { panelFlash.controlId(), panelFlash.shownColour() }
                                    : LitParts::Flash {};
    };
    litParts.setLinks (std::move (l));
}
} // namespace tarvo::ui::panel
