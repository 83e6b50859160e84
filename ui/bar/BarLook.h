#pragma once

#include "ui/bar/TarvoLook.h"

namespace tarvo::ui
{
// The top bar's look: flat rounded buttons that light in the accent colour
// while toggled on or "tenu", and a small lamp at the left of the buttons
// whose "mode" property is set. The button colours do not change the look.
// Message thread.
class BarLook : public TarvoLook
{
public:
    // Button properties read by the look.
    static constexpr const char* kHeld = "tenu";
    static constexpr const char* kLamp = "mode";

    // Toggled on or held.
    static bool isLit (const juce::Button& button);

    void drawButtonBackground (juce::Graphics&, juce::Button&, const juce::Colour& backgroundColour,
                               bool shouldDrawButtonAsHighlighted, bool shouldDrawButtonAsDown) override;
    juce::Font getTextButtonFont (juce::TextButton&, int buttonHeight) override;
    void drawButtonText (juce::Graphics&, juce::TextButton&, bool shouldDrawButtonAsHighlighted,
                         bool shouldDrawButtonAsDown) override;
};
} // namespace tarvo::ui
