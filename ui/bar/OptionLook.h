#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

namespace tarvo::ui
{
// An outline-button look in one ink colour, which the owner sets after
// construction (the top bar's DARK button). Message thread.
class OptionLook : public juce::LookAndFeel_V4
{
public:
    void setInk (juce::Colour colour) noexcept { ink = colour; }
    juce::Colour getInk() const noexcept { return ink; }

    void drawButtonBackground (juce::Graphics&, juce::Button&, const juce::Colour& backgroundColour,
                               bool shouldDrawButtonAsHighlighted, bool shouldDrawButtonAsDown) override;
    void drawButtonText (juce::Graphics&, juce::TextButton&, bool shouldDrawButtonAsHighlighted,
                         bool shouldDrawButtonAsDown) override;

private:
    juce::Colour ink;
};
} // namespace tarvo::ui
