// The editor's side of the knob parts: their links and the framework's callbacks they take.
#include "ui/editor/SkinEditor.h"

namespace tarvo::ui::panel
{
void SkinEditor::wireKnobs()
{
    knobValues.setLinks ({ [this]() -> const KnobValues::KnobZones& { return lcdKnobZones; },
                           [this] { return heldStep(); } });

    WindowSteps::Links steps;
    steps.kitKey = [this] (const juce::String& key) { kitWindowKey (key); };
    steps.tempoKey = [this] (const juce::String& key) { tempoWindowKey (key); };
    steps.songCellAt = [this] (juce::Point<float> p) -> std::optional<WindowSteps::SongPlace> {
        const auto cell = songCellUnder (p);
        if (! cell)
            return std::nullopt;
        return WindowSteps::SongPlace { cell->row, cell->column };
    };
    steps.songCursor = [this] { return WindowSteps::SongPlace { songRow(), songCol() }; };
    steps.setSongCursor = [this] (WindowSteps::SongPlace place) { setSongCursor (place.row, place.column); };
    steps.songField = [this] { return songColumn(); };
    steps.settleSongCursor = [this] { songMove (0); };
    windowSteps.setLinks (std::move (steps));

    knobGestures.setLinks ({ [this] (int knob) { openKnobMenu (knob); } });
    knobWheel.setLinks ({ [this] { return lcdMachineZone; } });
    midiKnobs.setLinks ({ [this] { return ticker.nowMs(); } });
}

void SkinEditor::midiKnob (int knob, float value) { midiKnobs.controller (knob, value); }

void SkinEditor::mouseWheelMove (const juce::MouseEvent& e, const juce::MouseWheelDetails& wheel)
{
    if (! knobWheel.wheel (e, wheel))
        juce::Component::mouseWheelMove (e, wheel);
}
} // namespace tarvo::ui::panel
