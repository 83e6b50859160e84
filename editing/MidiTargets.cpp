/*
 * Ties learned controllers to parameters and knobs through lambdas that hold references, so the
 * parameters, live requests and knob writer must outlive the returned targets.
 */
#include "editing/MidiTargets.h"

#include "machines/ParamIds.h"

namespace tarvo
{
MidiLearn::Targets midiTargets (juce::AudioProcessorValueTreeState& parameters, LiveRequests& live, KnobWriter& knobs)
{
    MidiLearn::Targets t;
    t.continuousParameter = [&parameters, &live] (const juce::String& command) -> juce::RangedAudioParameter* {
        if (command == "master")
            return parameters.getParameter (ParamIds::masterGain);
        // The selected track is read at each call, so "level" follows the selection; an unknown
        // command gives null.
        return command == "level" ? parameters.getParameter (ParamIds::level (live.selectedTrack.load())) : nullptr;
    };
    // Pickup compares with what the knob stands at for the press state asked.
    t.knobValue = [&knobs] (int knob, int heldStep, bool patternLocks) {
        KnobWriter::Context c;
        c.heldPad = heldStep;
        c.commandHeld = patternLocks;
        return knobs.value (knob, c);
    };
    t.applyKnob = [&knobs] (int knob, float value) { knobs.controllerMove (knob, value, {}); };
    return t;
}
} // namespace tarvo
