// The editor's wiring of the LCD's main page and of the window switch.
#include "ui/editor/SkinEditor.h"

namespace tarvo::ui::panel
{
void SkinEditor::wireLcdParts()
{
    LcdMainPage::Links page;
    page.knobValue = [this] (int knob) { return knobValue (knob); };
    page.levelKnobValue = [this] { return levelKnobValue(); };
    page.draggedKnob = [this] { return draggedKnob(); };
    page.drawTempo = [this] (juce::Graphics& g, juce::Rectangle<float> zone) { drawTempoWindow (g, zone); };
    page.drawSong = [this] (juce::Graphics& g, juce::Rectangle<float> zone) { drawSongWindow (g, zone); };
    page.drawKit = [this] (juce::Graphics& g, juce::Rectangle<float> zone) { drawKitWindow (g, zone); };
    page.drawMute = [this] (juce::Graphics& g, juce::Rectangle<float> zone) { drawMuteWindow (g, zone); };
    page.drawScale = [this] (juce::Graphics& g, juce::Rectangle<float> zone) { drawScaleWindow (g, zone); };
    page.forgetWindowZones = [this] {
        forgetWindowZones();
    };
    lcdMainPart.setLinks (std::move (page));

    WindowSwitch::Links windowLinks;
    windowLinks.closeLcdPages = [this] { closeLcdPages(); };
    windowLinks.syncKitCursor = [this] { syncKitCursor(); };
    windowLinks.refreshTopBar = [this] { topBar.refresh(); };
    windowSwitchPart.setLinks (std::move (windowLinks));
}
} // namespace tarvo::ui::panel
