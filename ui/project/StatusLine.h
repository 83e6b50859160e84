#pragma once

#include "ui/project/ProjectTheme.h"

#include <juce_gui_basics/juce_gui_basics.h>

namespace tarvo::ui::project
{
// The project window's status line in the tab band: a text shown for 4000 ms,
// the idle text otherwise. Message thread.
class StatusLine
{
public:
    static constexpr int kMessageMs = 4000;
    static constexpr const char* kIdleText = "PROJECT or ESC closes";

    // Shows a text for 4000 ms.
    void say (const juce::String& text);
    // `ms` went by: the text goes once its time is up.
    void countDown (int ms);

    const juce::String& text() const noexcept { return message; }
    int msLeft() const noexcept { return messageMs; }

    void paint (juce::Graphics& g, const Theme& theme, juce::Rectangle<int> zone) const;

private:
    juce::String message;
    int messageMs = 0;
};
} // namespace tarvo::ui::project
