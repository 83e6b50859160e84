#pragma once

#include "ui/bar/TimedText.h"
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
    void say (const juce::String& text) { message.say (text); }
    // `ms` went by: the text goes once its time is up.
    void countDown (int ms) { message.countDown (ms); }

    const juce::String& text() const noexcept { return message.text(); }
    int msLeft() const noexcept { return message.msLeft(); }

    void paint (juce::Graphics& g, const Theme& theme, juce::Rectangle<int> zone) const;

private:
    TimedText message { kMessageMs };
};
} // namespace tarvo::ui::project
