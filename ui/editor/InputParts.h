#pragma once

#include "project/PluginProcessor.h"
#include "ui/editor/ContextClicks.h"
#include "ui/editor/HandCheck.h"
#include "ui/editor/KeyRoad.h"
#include "ui/editor/KnobGestures.h"
#include "ui/editor/KnobValues.h"
#include "ui/editor/KnobWheel.h"
#include "ui/editor/MidiCommands.h"
#include "ui/editor/MidiKnobs.h"
#include "ui/editor/ModeButtons.h"
#include "ui/editor/PanelArrows.h"
#include "ui/editor/PanelMenus.h"
#include "ui/editor/PatternButtons.h"
#include "ui/editor/PressRoad.h"
#include "ui/editor/StepPads.h"
#include "ui/editor/WindowSteps.h"
#include "ui/project/ProjectWindow.h"

#include <juce_gui_basics/juce_gui_basics.h>

namespace tarvo::ui::panel
{
// The panel's inputs: the knob gestures, the press road with its buttons and
// pads, the menus and the clicks that open them, the key road and the learned
// MIDI commands, and the check of the hands whose release the window may not
// send. Message thread.
class InputParts
{
public:
    // The window the inputs belong to.
    struct Window
    {
        PanelView& view;
        juce::Component& component;
        juce::LookAndFeel& look;
        ProjectWindow& project;
    };

    InputParts (TarvoAudioProcessor& processor, PressState& presses, WindowState& windows, const Window& window);

    KnobValues& knobValues() noexcept { return values; }
    WindowSteps& windowSteps() noexcept { return steps; }
    KnobGestures& knobGestures() noexcept { return gestures; }
    KnobWheel& knobWheel() noexcept { return wheel; }
    MidiKnobs& midiKnobs() noexcept { return controllers; }
    PanelArrows& arrows() noexcept { return panelArrows; }
    StepPads& stepPads() noexcept { return pads; }
    PatternButtons& patternButtons() noexcept { return patterns; }
    ModeButtons& modeButtons() noexcept { return modes; }
    PressRoad& pressRoad() noexcept { return road; }
    PanelMenus& menus() noexcept { return panelMenus; }
    ContextClicks& clicks() noexcept { return contextClicks; }
    KeyRoad& keyRoad() noexcept { return keys; }
    MidiCommands& midiCommands() noexcept { return commands; }
    HandCheck& handCheck() noexcept { return hands; }

private:
    KnobValues values;
    WindowSteps steps;
    KnobGestures gestures;
    KnobWheel wheel;
    MidiKnobs controllers;
    PanelArrows panelArrows;
    StepPads pads;
    PatternButtons patterns;
    ModeButtons modes;
    PressRoad road;
    PanelMenus panelMenus;
    ContextClicks contextClicks;
    KeyRoad keys;
    MidiCommands commands;
    HandCheck hands;
};
} // namespace tarvo::ui::panel
