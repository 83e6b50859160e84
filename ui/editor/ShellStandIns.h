#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

#include <functional>

// Stand-ins for the top bar and the project window until they are built:
// the same place in the editor, the same hooks, and a plain look.
namespace tarvo::ui
{
class TopBarStandIn : public juce::Component
{
public:
    // Hooks the editor installs.
    std::function<void (const juce::String& command, bool down)> onCommand;
    std::function<void()> onProject;
    std::function<void()> onDark;
    std::function<bool()> takeFunction;
    std::function<void()> repaintEditor;
    std::function<void()> onFx;
    std::function<bool()> fxPageOpen;
    bool hideFill = false;

    // Whether the standalone window controls show (then the bar is 1544 units wide).
    bool showsWindowControls() const noexcept { return false; }
    // A "bar:" command id without its prefix, pressed or released.
    void press (const juce::String& id, bool down)
    {
        lastCommand = id;
        lastDown = down;
    }
    void refresh() { repaint(); }
    // Reloads the current preset.
    void doReload() {}

    juce::String lastCommand;
    bool lastDown = false;

    void paint (juce::Graphics& g) override
    {
        g.fillAll (juce::Colour (0xff141517));
        g.setColour (juce::Colour (0xff8b8f8c));
        g.setFont (juce::Font (15.0f, juce::Font::bold));
        g.drawText ("TARVO", getLocalBounds().reduced (16, 0), juce::Justification::centredLeft);
    }
};
} // namespace tarvo::ui
