#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

#include <functional>
#include <vector>

// A stand-in for the project window until it is built: the same place in the
// editor, the same hooks, and a plain look.
namespace tarvo::ui
{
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
