#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

namespace tarvo::ui
{
// The top bar as its parts see it. Message thread.
class BarHost
{
public:
    virtual ~BarHost() = default;

    // Shows a message on the bar for three seconds and refreshes the bar.
    virtual void say (const juce::String& text) = 0;
    // The same, kept off the panel's message line: for what the panel shows itself.
    virtual void sayOnBar (const juce::String& text) = 0;
    // A new text for the message said last by an update (a progress): where the message
    // scrolls it goes on scrolling, and its time starts again.
    virtual void update (const juce::String& text) = 0;
    // Shows the preset and pattern fields now, unless the preset field is being edited.
    virtual void showFields() = 0;
    // The component the bar's dialogs open over.
    virtual juce::Component& dialogParent() = 0;
};
} // namespace tarvo::ui
