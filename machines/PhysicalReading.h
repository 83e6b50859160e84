#pragma once

#include "machines/Machine.h"
#include <juce_core/juce_core.h>
#include <optional>

namespace tarvo
{
// The normalised value of a machine parameter described by spec that typed text names:
// the forms its texts show ("55.5 Hz", "1.20 s", "INF", "OFF", "1/2 step", "MAIN", "BD",
// "1/4") and the number with or without its unit (also s / ms and Hz / kHz), on the
// parameter law; nothing when the text names no value. Pure; any thread.
std::optional<float> readPhysicalText (const ParamSpec& spec, const juce::String& text);
} // namespace tarvo
