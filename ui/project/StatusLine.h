#pragma once

#include "ui/bar/TimedText.h"
#include "ui/project/ProjectTheme.h"

#include <juce_gui_basics/juce_gui_basics.h>

namespace tarvo::ui::project
{
// The project window's status line in the tab band: a text shown for 4000 ms,
// or an outcome held until the next action, the idle text otherwise.
// Message thread.
class StatusLine
{
public:
    static constexpr int kMessageMs = 4000;
    static constexpr const char* kIdleText = "PROJECT or ESC closes";

    // Shows a text for 4000 ms.
    void say (const juce::String& text)
    {
        held = false;
        message.say (text);
    }
    // Shows a text until the next action ends it, however long that takes.
    void hold (const juce::String& text)
    {
        say (text);
        held = true;
    }
    // The user acted on the window: a held text goes.
    void actionTaken()
    {
        if (held)
            say ({});
    }
    // `ms` went by: a text said goes once its time is up.
    void countDown (int ms)
    {
        if (! held)
            message.countDown (ms);
    }
    bool holding() const noexcept { return held; }

    const juce::String& text() const noexcept { return message.text(); }
    int msLeft() const noexcept { return message.msLeft(); }

    void paint (juce::Graphics& g, const Theme& theme, juce::Rectangle<int> zone) const;

private:
    TimedText message { kMessageMs };
    bool held = false;
};
} // namespace tarvo::ui::project
