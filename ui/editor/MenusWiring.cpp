// The links of the menus and the context clicks.
#include "ui/editor/EditorParts.h"

namespace tarvo::ui::panel
{
// Connects the menus and context clicks to the parts that carry out their actions. The callbacks
// hold references to the parts themselves, not to the local names, so they stay valid after this
// returns, but only while this EditorParts exists.
void EditorParts::wireMenus()
{
    auto& in = inputParts;
    auto& lcd = lcdParts;
    // The links are filled by position, so their order must match the members of Links.
    in.menus().setLinks ({ [&lcd] { lcd.windowSwitch().backToSteps(); },
                           [&lcd] (int page) { lcd.windowSwitch().openMasterFx (page); },
                           [this] (int track) { return trackMuted (track); },
                           [this] (int track, const juce::File& file) { return loadTrackSample (track, file); } });
    in.clicks().setLinks ({ [&in] (juce::Point<float> p) { return in.knobValues().lcdKnobAt (p); },
                            [&in] (const juce::MouseEvent& e) { in.knobGestures().press (e); },
                            [&in] (float y) { in.windowSteps().startWindowDrag (y); },
                            [&in] (int y) { in.knobGestures().startTempoDrag (y); },
                            [&lcd] {
                                // The zones are read anew at each call, so a click is tested
                                // against the current layout.
                                const auto& zones = lcd.mainPage().zones();
                                return ContextClicks::LcdZones { zones.tempo, zones.machine, zones.fxPages };
                            },
                            [&lcd] {
                                // The call needs somewhere to write a position, but only its yes
                                // or no answer is used here.
                                float position = 0.0f;
                                return lcd.mainPage().waveformViewPossible (position);
                            },
                            [this] (const juce::String& id, juce::Colour colour) { panelFlash.show (id, colour); } });
}
} // namespace tarvo::ui::panel
