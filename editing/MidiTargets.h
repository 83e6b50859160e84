#pragma once

#include "editing/MidiLearn.h"
#include "editing/PanelState.h"
#include "engine/LiveRequests.h"

namespace tarvo
{
// What learned controllers move when no editor is open: "level" (the selected
// track's level), "master" (the master gain) and the eight knobs on the shown
// track page. Message thread.
MidiLearn::Targets midiTargets (juce::AudioProcessorValueTreeState& parameters, LiveRequests& live, PanelState& panel);

// The parameter id that knob k drives on the selected track's shown page, empty when none.
// The one place where the knob pages meet the knob controllers.
juce::String knobControllerParameterId (const LiveRequests& live, const PanelState& panel, int knob);
} // namespace tarvo
