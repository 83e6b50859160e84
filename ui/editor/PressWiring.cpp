// The links of the press road, the step pads, the pattern and mode buttons and the arrows.
#include "ui/editor/EditorParts.h"

namespace tarvo::ui::panel
{
// Builds one set of callbacks for each of five input parts and moves it in with setLinks. The
// callbacks hold this or references to parts, so they may only run while the editor's parts exist.
void EditorParts::wirePresses()
{
    // These locals are references themselves, so a capture such as [&in] binds to the part, not to
    // the local name, and stays valid after this function returns. Made into values, they would
    // leave the stored callbacks dangling.
    auto& in = inputParts;
    auto& lcd = lcdParts;
    auto& piano = in.keyRoad().piano();
    PressRoad::Links road;
    road.clickAt = [this] (juce::Point<float> panelPoint) { return clickAt (panelPoint); };
    road.barPress = [this] (const juce::String& id, const Hand& hand, bool down) { window.bar.press (id, hand, down); };
    road.learnClick = [&in] (juce::Point<float> p) { in.clicks().learnClick (p); };
    road.contextStep = [&in] (const juce::MouseEvent& e, juce::Point<float> p) { return in.clicks().contextStep (e, p); };
    road.windowZonePress = [&in] (const juce::MouseEvent& e, juce::Point<float> p) {
        return in.clicks().windowZonePress (e, p);
    };
    road.lcdZonePress = [&in] (const juce::MouseEvent& e, juce::Point<float> p, bool context) {
        return in.clicks().lcdZonePress (e, p, context);
    };
    road.songCellPress = [&lcd] (const juce::MouseEvent& e, juce::Point<float> p) { return lcd.song().press (e, p); };
    road.kitZonePress = [&lcd] (const juce::MouseEvent& e, juce::Point<float> p) { return lcd.kit().press (e, p); };
    road.songMove = [&lcd] (int rows) { lcd.song().move (rows); };
    road.songColumn = [&lcd] { return lcd.song().field(); };
    road.songRow = [&lcd] { return lcd.song().row(); };
    road.lcdKnobAt = [&in] (juce::Point<float> p) { return in.knobValues().lcdKnobAt (p); };
    road.pressKnob = [&in] (const juce::MouseEvent& e) { in.knobGestures().press (e); };
    road.releaseKnobGestures = [&in] { in.knobGestures().release(); };
    road.backToSteps = [&lcd] { lcd.windowSwitch().backToSteps(); };
    // The last note counts only while a key is down; otherwise -1 goes out, so that a note played
    // earlier is not taken for a held one.
    road.heldPianoNote = [&piano] { return piano.keysHeld() != 0 ? piano.lastNote() : -1; };
    road.dropPianoKeys = [&piano] { piano.releaseKeys(); };
    // The struct is moved away here: a link assigned to road below this line would not reach the
    // press road.
    in.pressRoad().setLinks (std::move (road));

    StepPads::Links pads;
    pads.selectedPadCount = [&in] { return in.knobValues().selectedPadCount(); };
    pads.trackMuted = [this] (int track) { return trackMuted (track); };
    pads.syncKitCursor = [&lcd] { lcd.kit().syncCursor(); };
    in.stepPads().setLinks (std::move (pads));

    // Both links make the same calls as the press road's backToSteps and the step pads'
    // selectedPadCount, so a change to one belongs in the other too.
    PatternButtons::Links patterns;
    patterns.backToSteps = [&lcd] { lcd.windowSwitch().backToSteps(); };
    patterns.selectedPadCount = [&in] { return in.knobValues().selectedPadCount(); };
    in.patternButtons().setLinks (std::move (patterns));

    ModeButtons::Links modes;
    // The position passes through by reference, so that what the main page writes to it reaches
    // the mode buttons.
    modes.waveformViewPossible = [&lcd] (float& position) { return lcd.mainPage().waveformViewPossible (position); };
    modes.reload = [this] { window.bar.doReload(); };
    modes.chooseTrackSample = [&in] (int track) { in.menus().samples().choose (track); };
    modes.syncKitCursor = [&lcd] { lcd.kit().syncCursor(); };
    modes.realignKitCursor = [&lcd] { lcd.kit().realignCursor(); };
    modes.kitWindowOpened = [&lcd] { lcd.kit().opened(); };
    modes.songMove = [&lcd] (int rows) { lcd.song().move (rows); };
    modes.closeProjectWindow = [this] { window.project.close(); };
    modes.dropPianoKeys = [&piano] { piano.releaseKeys(); };
    in.modeButtons().setLinks (std::move (modes));

    // Only the ways to the four key handlers are given here; which of them gets a key is left to
    // the arrows.
    PanelArrows::Links arrows;
    arrows.projectShown = [this] { return window.project.isVisible(); };
    arrows.songKey = [&lcd] (const juce::String& k) { lcd.song().key (k); };
    arrows.kitKey = [&lcd] (const juce::String& k) { lcd.kit().key (k); };
    arrows.fxKey = [&lcd] (const juce::String& k) { lcd.fxKeys().key (k); };
    arrows.tempoKey = [&lcd] (const juce::String& k) { lcd.tempo().key (k); };
    in.arrows().setLinks (std::move (arrows));
}
} // namespace tarvo::ui::panel
