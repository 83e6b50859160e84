// The editor's side of the presses: the pointer's press and release go to the
// press road, and the presses' parts are linked to the rest of the editor.
#include "ui/editor/SkinEditor.h"

namespace tarvo::ui::panel
{
void SkinEditor::mouseDown (const juce::MouseEvent& e) { pressRoad.press (e); }

void SkinEditor::mouseUp (const juce::MouseEvent& e) { pressRoad.release (e); }

void SkinEditor::wirePresses()
{
    PressRoad::Links road;
    road.clickAt = [this] (juce::Point<float> panelPoint) {
        const auto at = panelPoint * scale + panelZone.getPosition().toFloat();
        const auto now = juce::Time::getCurrentTime();
        return juce::MouseEvent (juce::Desktop::getInstance().getMainMouseSource(), at,
                                 juce::ModifierKeys (juce::ModifierKeys::leftButtonModifier), 1.0f, 0.0f, 0.0f, 0.0f,
                                 0.0f, this, this, now, at, now, 1, false);
    };
    road.barPress = [this] (const juce::String& id, bool down) { topBar.press (id, down); };
    road.learnClick = [this] (juce::Point<float> p) { learnClick (p); };
    road.contextStep = [this] (const juce::MouseEvent& e, juce::Point<float> p) { return contextStep (e, p); };
    road.windowZonePress = [this] (const juce::MouseEvent& e, juce::Point<float> p) { return windowZonePress (e, p); };
    road.lcdZonePress = [this] (const juce::MouseEvent& e, juce::Point<float> p, bool context) {
        return lcdZonePress (e, p, context);
    };
    road.songCellPress = [this] (const juce::MouseEvent& e, juce::Point<float> p) { return songCellPress (e, p); };
    road.kitZonePress = [this] (const juce::MouseEvent& e, juce::Point<float> p) { return kitZonePress (e, p); };
    road.songMove = [this] (int rows) { songMove (rows); };
    road.songColumn = [this] { return songColumn(); };
    road.songRow = [this] { return songRow(); };
    road.lcdKnobAt = [this] (juce::Point<float> p) { return lcdKnobAt (p); };
    road.pressKnob = [this] (const juce::MouseEvent& e) { pressKnob (e); };
    road.releaseKnobGestures = [this] { releaseKnobGestures(); };
    road.backToSteps = [this] { backToSteps(); };
    road.heldPianoNote = [this] { return pianoKeysHeld != 0 ? lastPianoNote : -1; };
    road.dropPianoKeys = [this] { pianoKeysHeld = 0; };
    pressRoad.setLinks (std::move (road));

    StepPads::Links pads;
    pads.selectedPadCount = [this] { return selectedPadCount(); };
    pads.trackMuted = [this] (int track) { return trackMuted (track); };
    pads.syncKitCursor = [this] { syncKitCursor(); };
    stepPads.setLinks (std::move (pads));

    PatternButtons::Links patterns;
    patterns.backToSteps = [this] { backToSteps(); };
    patterns.selectedPadCount = [this] { return selectedPadCount(); };
    patternButtons.setLinks (std::move (patterns));

    ModeButtons::Links modes;
    modes.waveformViewPossible = [this] (float& position) { return waveformViewPossible (position); };
    modes.reload = [this] { topBar.doReload(); };
    modes.chooseTrackSample = [this] (int track) { chooseTrackSample (track); };
    modes.syncKitCursor = [this] { syncKitCursor(); };
    modes.realignKitCursor = [this] { realignKitCursor(); };
    modes.kitWindowOpened = [this] { kitWindowOpened(); };
    modes.songMove = [this] (int rows) { songMove (rows); };
    modes.closeProjectWindow = [this] { projectWindow.close(); };
    modes.dropPianoKeys = [this] { pianoKeysHeld = 0; };
    modeButtons.setLinks (std::move (modes));

    PanelArrows::Links arrows;
    arrows.projectShown = [this] { return projectWindow.isVisible(); };
    arrows.songKey = [this] (const juce::String& k) { songWindowKey (k); };
    arrows.kitKey = [this] (const juce::String& k) { kitWindowKey (k); };
    arrows.fxKey = [this] (const juce::String& k) { fxWindowKey (k); };
    arrows.tempoKey = [this] (const juce::String& k) { tempoWindowKey (k); };
    panelArrows.setLinks (std::move (arrows));
}
} // namespace tarvo::ui::panel
