#pragma once

#include "editing/KnobWriter.h"
#include "editing/MidiLearn.h"
#include "engine/LiveRequests.h"

namespace tarvo
{
// What learned controllers move when no editor is open: "level" (the selected
// track's level), "master" (the master gain) and the eight knobs, which take
// the knob writer's road with no press state: the shown page's parameter, every
// following track in all-tracks mode, a lock on the playing step while recording.
// Message thread.
MidiLearn::Targets midiTargets (juce::AudioProcessorValueTreeState& parameters, LiveRequests& live, KnobWriter& knobs);
} // namespace tarvo
