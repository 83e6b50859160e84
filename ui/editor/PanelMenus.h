#pragma once

#include "project/PresetLibrary.h"
#include "project/PresetLoading.h"
#include "ui/editor/ControlMenus.h"
#include "ui/editor/KnobMenu.h"
#include "ui/editor/MenuRoad.h"
#include "ui/editor/PageMenu.h"
#include "ui/editor/PressMenu.h"
#include "ui/editor/ReloadMenu.h"
#include "ui/editor/TrackSampleChooser.h"

#include <functional>

namespace tarvo::ui::panel
{
// The editor's popup menus and the road they open by: the press menu of a
// clipboard target with its page section, the MIDI, key and scale menus of a
// control, the knob and RELOAD menus, and the chooser of a track's sample.
// Message thread.
class PanelMenus
{
public:
    // The processor's parts the menus read and edit.
    struct Parts
    {
        PressMenu::Parts edits;
        const PresetLibrary& presets;
        PresetLoading& presetLoading;
    };
    // What the menus ask of the editor.
    struct Links
    {
        // Closes the LCD's windows, latches and selections: back to the step view.
        std::function<void()> backToSteps;
        // Opens master-effects page 0..3 on the LCD.
        std::function<void (int page)> openMasterFx;
        std::function<bool (int track)> trackMuted;
        // Loads a file onto a track and shows the outcome; whether it was read.
        std::function<bool (int track, const juce::File& file)> loadTrackSample;
    };
    // The state and the window the menus see.
    struct Panel
    {
        PressState& presses;
        WindowState& windows;
        PanelView& view;
        juce::Component& owner; // the menus' choices reach them only while it exists
        juce::LookAndFeel& look;
    };

    PanelMenus (const Parts& parts, const Panel& panel);

    void setLinks (const Links& links);

    MenuRoad& road() noexcept { return menuRoad; }
    PressMenu& press() noexcept { return pressMenu; }
    PageMenu& page() noexcept { return pageMenu; }
    ControlMenus& controls() noexcept { return controlMenus; }
    KnobMenu& knob() noexcept { return knobMenu; }
    ReloadMenu& reload() noexcept { return reloadMenu; }
    TrackSampleChooser& samples() noexcept { return sampleChooser; }

private:
    PanelMenus (const PressMenu::Parts& edits, const Parts& parts, const Panel& panel);

    MenuRoad menuRoad;
    TrackSampleChooser sampleChooser;
    ControlMenus controlMenus;
    PageMenu pageMenu;
    PressMenu pressMenu;
    KnobMenu knobMenu;
    ReloadMenu reloadMenu;
};
} // namespace tarvo::ui::panel
