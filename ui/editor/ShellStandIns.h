#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

#include <functional>
#include <vector>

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
    // The bar's part of a key press (learning, learned keys, browsing); true when it used the key.
    bool handleShortcut (const juce::KeyPress&) { return false; }
    // Ends the command of a learned key that is no longer down.
    void releaseKeys() {}
    // A command of the bar, addressed from outside as "bar:" and its id.
    struct Command
    {
        juce::String id, label;
    };
    // The commands whose buttons show now, in bar order.
    std::vector<Command> visibleCommands() const { return {}; }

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

class ProjectWindowStandIn : public juce::Component
{
public:
    // A command offered for key learning.
    struct Command
    {
        juce::String id, label, group;
    };
    std::function<juce::Array<Command>()> listCommands;
    juce::LookAndFeel* menuLook = nullptr;

    void open() { setVisible (true); }
    void close() { setVisible (false); }
    // Up (-1) and Down (+1) while the window shows.
    void arrowKey (int) {}
    // Left (-1) and Right (+1): the page's source; true when it changed.
    bool changeSource (int) { return false; }

    void paint (juce::Graphics& g) override
    {
        g.fillAll (juce::Colour (0xfff3f3ef));
        g.setColour (juce::Colour (0xff1b1d1c));
        g.drawRect (getLocalBounds(), 2);
    }
};
} // namespace tarvo::ui
