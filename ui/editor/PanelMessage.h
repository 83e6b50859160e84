#pragma once

#include <juce_core/juce_core.h>

namespace tarvo::ui::panel
{
// The panel's message: a text shown on the LCD for a number of 30 Hz ticks. Message thread.
class PanelMessage
{
public:
    void show (const juce::String& message, int ticks)
    {
        shown = message;
        left = ticks;
    }
    const juce::String& text() const noexcept { return shown; }
    int ticksLeft() const noexcept { return left; }
    bool showing() const noexcept { return left > 0; }
    // Counts one tick down; true when the message has just ended.
    bool countDown() noexcept { return left > 0 && --left == 0; }

private:
    juce::String shown;
    int left = 0;
};
} // namespace tarvo::ui::panel
