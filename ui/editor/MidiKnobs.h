#pragma once

#include "editing/KnobWriter.h"
#include "editing/MidiLearn.h"
#include "editing/PanelState.h"
#include "engine/MidiInput.h"
#include "ui/editor/KnobValues.h"
#include "ui/editor/PanelView.h"
#include "ui/editor/PressState.h"
#include "ui/editor/WindowState.h"
#include "ui/editor/WindowSteps.h"

#include <juce_audio_processors/juce_audio_processors.h>

#include <functional>

namespace tarvo::ui::panel
{
// The learned MIDI controllers that turn the panel's knobs while the editor is
// open: the data knobs with soft takeover, the continuous "level", "master"
// and "wheel" commands. Message thread.
class MidiKnobs
{
public:
    // The processor's parts the controllers move.
    struct Parts
    {
        tarvo::MidiLearn& learn;
        tarvo::KnobWriter& writer;
        tarvo::PanelState& panel;
        juce::AudioProcessorValueTreeState& parameters;
    };

    struct Links
    {
        // The time of the editor's last tick in milliseconds.
        std::function<juce::uint32()> tickMs;
    };

    MidiKnobs (Parts parts, PressState& presses, const WindowState& windows, PanelView& view, KnobValues& values,
               WindowSteps& steps);
    void setLinks (Links links);

    // A learned knob controller: soft takeover, then the all-tracks move or the knob's write.
    void controller (int knob, float value);
    // The continuous commands "level", "master" and "wheel"; false for any other command.
    bool continuous (const juce::String& command, tarvo::MidiGesture gesture, int value);

private:
    // The "wheel" command: song fields in the song window, else the swing while
    // SWING is armed (half a percent a step), else the tempo (1 BPM a step).
    void turnWheel (int count);

    Parts parts;
    PressState& presses;
    const WindowState& windows;
    PanelView& view;
    KnobValues& values;
    WindowSteps& steps;
    Links links;
};
} // namespace tarvo::ui::panel
