#pragma once

#include <juce_core/juce_core.h>

namespace tarvo::ui
{
// The label a command id shows: "SYNTH"/"EFFECTS"/"ROUTING" for the knob-page
// LEDs, "PAGE n", "STEP n", a track cell's track name, else the control's
// label or the id without a trailing "Btn" in upper case ("familyBtn" FAMILY).
juce::String commandLabel (const juce::String& id);
} // namespace tarvo::ui
