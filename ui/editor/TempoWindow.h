#pragma once

#include "ui/editor/LcdWindowLayout.h"
#include "ui/editor/PanelView.h"
#include "ui/editor/PressState.h"
#include "ui/editor/WindowState.h"

#include <juce_audio_processors/juce_audio_processors.h>

namespace tarvo::ui::panel
{
// The LCD's tempo window: the tempo under its title, stepped by the arrows
// (by a tenth with FUNCTION) within 20..300 BPM; ENTER closes it. Message thread.
class TempoWindow
{
public:
    TempoWindow (juce::AudioProcessorValueTreeState& parameters, PressState& presses, WindowState& windows, PanelView& view,
                 const palette::LcdColours& colours, const LcdRenderer& fonts);

    // An arrow steps the tempo; ENTER closes the window; other keys do nothing.
    void key (const juce::String& key);
    // The window's drawing as marks, before it is painted.
    lcdwindow::Layout layout (juce::Rectangle<float> zone) const;
    void draw (juce::Graphics& g, juce::Rectangle<float> zone) const;

private:
    juce::AudioProcessorValueTreeState& parameters;
    PressState& presses;
    WindowState& windows;
    PanelView& view;
    const palette::LcdColours& colours;
    const LcdRenderer& fonts;
};
} // namespace tarvo::ui::panel
