#pragma once

#include "ui/bar/TarvoLook.h"

namespace tarvo::ui
{
// The main look plus the controls of settings views: thin scroll bars, tick
// boxes, toggle buttons, labels, lists, text editors and a 12-segment level
// meter. Built as the base of the dialog look. Message thread.
class SettingsLook : public TarvoLook
{
public:
    static constexpr int kMeterSegments = 12;
    static constexpr int kMeterAccentFrom = 9; // the top three segments are accented

    SettingsLook();

    // Lit segments for a level: the nearest integer to 12 x min(level, 1)^0.25,
    // none for a negative (or not-a-number) level.
    static int litSegments (float level);

    void drawScrollbar (juce::Graphics&, juce::ScrollBar&, int x, int y, int width, int height,
                        bool isScrollbarVertical, int thumbStartPosition, int thumbSize, bool isMouseOver,
                        bool isMouseDown) override;
    void drawToggleButton (juce::Graphics&, juce::ToggleButton&, bool shouldDrawButtonAsHighlighted,
                           bool shouldDrawButtonAsDown) override;
    void drawTickBox (juce::Graphics&, juce::Component&, float x, float y, float w, float h, bool ticked,
                      bool isEnabled, bool shouldDrawButtonAsHighlighted, bool shouldDrawButtonAsDown) override;
    juce::Font getLabelFont (juce::Label&) override;
    void drawLevelMeter (juce::Graphics&, int width, int height, float level) override;
};
} // namespace tarvo::ui
