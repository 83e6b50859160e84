#pragma once

#include "editing/KnobWriter.h"
#include "engine/PatternBank.h"
#include "ui/editor/PanelView.h"
#include "ui/editor/PressState.h"
#include "ui/editor/WindowState.h"

#include <juce_audio_processors/juce_audio_processors.h>

#include <array>
#include <functional>

namespace tarvo::ui::panel
{
// What the data, level and tempo knobs show and where their moves go, read
// and written through the knob writer with the panel's press state. Message thread.
class KnobValues
{
public:

    // What the LCD's main page records for the knobs.
    struct Links
    {
        // The LCD knob zone (0..7) under a panel point, -1 for none.
        std::function<int (juce::Point<float>)> knobZoneAt;
        // The held step of the selected track in the current pattern, null when none.
        std::function<const tarvo::seq::Step*()> heldStep;
    };

    KnobValues (tarvo::KnobWriter& writer, tarvo::PatternBank& patterns, juce::AudioProcessorValueTreeState& parameters,
                PressState& presses, const WindowState& windows, PanelView& view);
    void setLinks (Links links);

    // The press state a knob change depends on.
    tarvo::KnobWriter::Context knobContext() const;
    // The normalised value data knob 0..7 shows, -1 when it drives nothing.
    float knobValue (int knob) const;
    // The value the level knob shows.
    float levelKnobValue() const;
    // Writes a data knob's value (step lock, pattern lock, parameter) and shows
    // what the write says; onHeldStep: the caller acts on the held step.
    void setKnob (int knob, float value, bool onHeldStep);
    // The pads of an active multi-step selection, else 0.
    int selectedPadCount() const;
    // False for the master-effect sends while the master effects are off and for
    // the LFO knobs while the LFOs are off.
    bool lockSectionActive (int lockIndex) const;
    tarvo::seq::Step* heldStep();
    void pushPattern();
    // The tempo moved by a vertical drag of so many pixels (fine: with the command key).
    void turnTempo (float pixels, bool fine);
    // The LCD knob zone (0..7) under a panel point, each zone grown by 3 units; -1 for none.
    int lcdKnobAt (juce::Point<float> panelPoint) const;

private:
    tarvo::KnobWriter& writer;
    tarvo::PatternBank& patterns;
    juce::AudioProcessorValueTreeState& parameters;
    PressState& presses;
    const WindowState& windows;
    PanelView& view;
    Links links;
};
} // namespace tarvo::ui::panel
