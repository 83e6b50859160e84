// The links of the LCD's main page, its window switch and its windows.
#include "ui/editor/EditorParts.h"

namespace tarvo::ui::panel
{
// Hands the main page and the window switch their callbacks. Each looks its part up when called,
// not here, so it reads the current state. They hold references to the input and LCD parts, which
// must therefore live as long as the callbacks can run.
void EditorParts::wireLcd()
{
    auto& in = inputParts;
    auto& lcd = lcdParts;
    LcdMainPage::Links page;
    page.knobValue = [&in] (int knob) { return in.knobValues().knobValue (knob); };
    page.levelKnobValue = [&in] { return in.knobValues().levelKnobValue(); };
    page.draggedPanelKnob = [&in] { return in.knobGestures().draggedPanelKnob(); };
    page.drawTempo = [&lcd] (juce::Graphics& g, juce::Rectangle<float> zone) { lcd.tempo().draw (g, zone); };
    page.drawSong = [&lcd] (juce::Graphics& g, juce::Rectangle<float> zone) { lcd.song().draw (g, zone); };
    page.drawKit = [&lcd] (juce::Graphics& g, juce::Rectangle<float> zone) { lcd.kit().draw (g, zone); };
    page.drawMute = [&lcd] (juce::Graphics& g, juce::Rectangle<float> zone) { lcd.mute().draw (g, zone); };
    page.drawScale = [&lcd] (juce::Graphics& g, juce::Rectangle<float> zone) { lcd.scale().draw (g, zone); };
    page.forgetWindowZones = [&lcd] { lcd.forgetWindowZones(); };
    lcd.mainPage().setLinks (std::move (page));

    WindowSwitch::Links windowLinks;
    windowLinks.closeLcdPages = [&in] { in.modeButtons().closeLcdPages(); };
    windowLinks.syncKitCursor = [&lcd] { lcd.kit().syncCursor(); };
    windowLinks.refreshTopBar = [this] { window.bar.refresh(); };
    lcd.windowSwitch().setLinks (std::move (windowLinks));
}

// Connects the windows back to the input side: their menus, drags and page changes go out through
// these links, and mute state and output availability come in.
void EditorParts::wireLcdWindows()
{
    auto& in = inputParts;
    auto& lcd = lcdParts;
    lcd.mute().setTrackMuted ([this] (int track) { return trackMuted (track); });
    // The braces fill the links by position, so the order of the lambdas must follow the order the
    // links are declared in.
    lcd.song().setLinks ({
        [&in] (int row, juce::PopupMenu menu, std::function<void (int)> chosen) {
            in.menus().road().show ({ "song", {}, tarvo::ClipKind::none, row }, std::move (menu),
                                    juce::PopupMenu::Options().withMousePosition(), std::move (chosen));
        },
        [&in] (bool drags, int y) { in.windowSteps().setSongDrag (drags, y); },
    });
    lcd.kit().setLinks ({
        [&lcd] (int page) { lcd.windowSwitch().openMasterFx (page); },
        [&in] (float y) { in.windowSteps().startWindowDrag (y); },
        [this] (int output) {
            // The false asks for an output bus. An index past the last bus gives null, and a
            // disabled bus has no channels, so both count as unavailable.
            const auto* bus = processor.getBus (false, output);
            return bus != nullptr && bus->getNumberOfChannels() > 0;
        },
    });
}
} // namespace tarvo::ui::panel
