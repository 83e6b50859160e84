// The links of the knob parts: values, window steps, gestures, the wheel and the MIDI knobs.
#include "ui/editor/EditorParts.h"

namespace tarvo::ui::panel
{
// Most links capture the part groups by reference and look up the page or window when called, so
// they see its current state. The part groups must therefore outlive the parts that hold these
// links.
void EditorParts::wireKnobs()
{
    auto& in = inputParts;
    auto& lcd = lcdParts;
    in.knobValues().setLinks ({ [&lcd] (juce::Point<float> p) { return lcd.mainPage().knobZoneAt (p); },
                                [&lcd] { return lcd.mainPage().heldStep(); } });

    WindowSteps::Links steps;
    steps.kitKey = [&lcd] (const juce::String& key) { lcd.kit().key (key); };
    steps.tempoKey = [&lcd] (const juce::String& key) { lcd.tempo().key (key); };
    steps.songCellAt = [&lcd] (juce::Point<float> p) -> std::optional<WindowSteps::SongPlace> {
        // The song window's own cell type is copied into SongPlace, so WindowSteps needs no
        // knowledge of that window; a point outside the cells stays empty.
        const auto cell = lcd.song().cellUnder (p);
        if (! cell)
            return std::nullopt;
        return WindowSteps::SongPlace { cell->row, cell->column };
    };
    steps.songCursor = [&lcd] { return WindowSteps::SongPlace { lcd.song().row(), lcd.song().column() }; };
    steps.setSongCursor = [&lcd] (WindowSteps::SongPlace place) { lcd.song().setCursor (place.row, place.column); };
    steps.songField = [&lcd] { return lcd.song().field(); };
    // A move by zero runs the cursor through the window's move code without asking for a step.
    steps.settleSongCursor = [&lcd] { lcd.song().move (0); };
    in.windowSteps().setLinks (std::move (steps));

    in.knobGestures().setLinks ({ [&in] (int knob) { in.menus().knob().open (knob); } });
    // The zone is read at each wheel turn, so it follows what the main page last recorded.
    in.knobWheel().setLinks ({ [&lcd] { return lcd.mainPage().zones().machine; } });
    in.midiKnobs().setLinks ({ [this] { return ticker.nowMs(); } });
}
} // namespace tarvo::ui::panel
