#pragma once

#include "project/PluginProcessor.h"
#include "ui/editor/KitWindow.h"
#include "ui/editor/LcdMainPage.h"
#include "ui/editor/MasterFxKeys.h"
#include "ui/editor/MuteWindow.h"
#include "ui/editor/PanelPalette.h"
#include "ui/editor/ScaleWindow.h"
#include "ui/editor/SongWindow.h"
#include "ui/editor/TempoWindow.h"
#include "ui/editor/WindowSwitch.h"

#include <juce_gui_basics/juce_gui_basics.h>

namespace tarvo::ui::panel
{
// The LCD's parts: its main page, the switch between its pages and its
// windows, sharing one set of colours and the main page's renderer. Message thread.
class LcdParts
{
public:
    LcdParts (TarvoAudioProcessor& processor, PressState& presses, WindowState& windows, PanelView& view,
              juce::LookAndFeel& look);

    LcdMainPage& mainPage() noexcept { return page; }
    WindowSwitch& windowSwitch() noexcept { return switcher; }
    TempoWindow& tempo() noexcept { return tempoWindow; }
    MasterFxKeys& fxKeys() noexcept { return fxPageKeys; }
    MuteWindow& mute() noexcept { return muteWindow; }
    ScaleWindow& scale() noexcept { return scaleWindow; }
    SongWindow& song() noexcept { return songWindow; }
    KitWindow& kit() noexcept { return kitWindow; }

    // The colours are read afresh at each paint.
    void refreshColours() { colours = palette::LcdColours(); }
    // The windows' click zones of the last drawing are forgotten.
    void forgetWindowZones() noexcept;

private:
    palette::LcdColours colours;
    LcdMainPage page;
    WindowSwitch switcher;
    TempoWindow tempoWindow;
    MasterFxKeys fxPageKeys;
    MuteWindow muteWindow;
    ScaleWindow scaleWindow;
    SongWindow songWindow;
    KitWindow kitWindow;
};
} // namespace tarvo::ui::panel
