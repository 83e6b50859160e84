#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

namespace korvel
{
// The OPTIONS, minimise and close controls of a standalone window, at the
// right end of the top bar. A release calls the matching window slot of the
// process-wide standalone host (OPTIONS with this component); a slot left
// empty is not called. Message thread.
class WindowControls : public juce::Component
{
public:
    enum Zone : int { none = -1, options = 0, minimise = 1, close = 2 };
    static constexpr int kWidth = 120;

    WindowControls();

    // The zone of an x position in the component.
    static Zone zoneAt (int x) noexcept;

    // The colour of the symbols, and of the close cross while hovered.
    void setColours (juce::Colour inkColour, juce::Colour accentColour);
    juce::Colour getInk() const noexcept { return ink; }
    Zone hovered() const noexcept { return hover; }

    void paint (juce::Graphics&) override;
    void mouseMove (const juce::MouseEvent&) override;
    void mouseExit (const juce::MouseEvent&) override;
    void mouseUp (const juce::MouseEvent&) override;

private:
    void setHover (Zone z);

    Zone hover = none;
    juce::Colour ink { 0xff8d979f };
    juce::Colour accent { 0xfffd4633 };
};
} // namespace korvel
