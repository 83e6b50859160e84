#pragma once

#include <juce_graphics/juce_graphics.h>

namespace tarvo::ui::panel
{
// A control lit for a few ticks in a colour, to say a click did something. Message thread.
class PanelFlash
{
public:
    static constexpr int kTicks = 10;

    void show (const juce::String& controlId, juce::Colour c)
    {
        id = controlId;
        colour = c;
        left = kTicks;
    }
    const juce::String& controlId() const noexcept { return id; }
    juce::Colour shownColour() const noexcept { return colour; }
    int ticksLeft() const noexcept { return left; }
    bool showing() const noexcept { return left > 0; }
    // Counts one tick down; true when a flash of a control has just ended.
    bool countDown() noexcept { return left > 0 && --left == 0 && id.isNotEmpty(); }

private:
    juce::String id;
    juce::Colour colour;
    int left = 0;
};
} // namespace tarvo::ui::panel
