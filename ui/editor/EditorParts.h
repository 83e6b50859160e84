#pragma once

#include "project/PluginProcessor.h"
#include "ui/bar/TarvoLook.h"
#include "ui/bar/TopBar.h"
#include "ui/editor/EditorTick.h"
#include "ui/editor/InputParts.h"
#include "ui/editor/LcdParts.h"
#include "ui/editor/LitParts.h"
#include "ui/editor/PanelFlash.h"
#include "ui/editor/PanelMessage.h"
#include "ui/editor/PanelView.h"
#include "ui/editor/PressState.h"
#include "ui/editor/WindowState.h"
#include "ui/project/ProjectWindow.h"

#include <juce_gui_basics/juce_gui_basics.h>

namespace tarvo::ui::panel
{
// The editor's parts and the links between them: the press and window state,
// the message line, the LCD, the inputs, the tick and the lit parts. Each part
// is given the processor's parts it needs; the links are made here once, when
// everything exists. Message thread.
class EditorParts
{
public:
    // The window the parts live in.
    struct Window
    {
        juce::Component& component;
        PanelView& view;
        TopBar& bar;
        ProjectWindow& project;
        TarvoLook& look;
    };

    EditorParts (TarvoAudioProcessor& processor, const Window& window);

    PressState& presses() noexcept { return pressState; }
    WindowState& windows() noexcept { return windowState; }
    PanelMessage& message() noexcept { return panelMessage; }
    const PanelMessage& message() const noexcept { return panelMessage; }
    PanelFlash& flash() noexcept { return panelFlash; }
    LcdParts& lcd() noexcept { return lcdParts; }
    InputParts& inputs() noexcept { return inputParts; }
    EditorTick& tick() noexcept { return ticker; }
    LitParts& lit() noexcept { return litParts; }

    // Loads a file onto a track and shows the outcome; whether it was read.
    bool loadTrackSample (int track, const juce::File& file);

private:
    void wireTick();
    void wireLitParts();
    void wireLcd();
    void wireLcdWindows();
    void wirePresses();
    void wireMenus();
    void wireKnobs();
    void wireKeys();
    bool trackMuted (int track) const;
    // A left press at a panel point, as the pointer would make it.
    juce::MouseEvent clickAt (juce::Point<float> panelPoint) const;

    TarvoAudioProcessor& processor;
    Window window;
    PressState pressState;
    WindowState windowState;
    PanelMessage panelMessage;
    PanelFlash panelFlash;
    LcdParts lcdParts;
    InputParts inputParts;
    EditorTick ticker;
    LitParts litParts;
};
} // namespace tarvo::ui::panel
