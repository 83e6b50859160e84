#pragma once

#include "project/PresetSaving.h"

namespace tarvo::ui
{
// The status text of a naming outcome: "NAME IS EMPTY", "NAME ALREADY USED",
// "WRITE FAILED", the saver's own words for its other refusals, and
// `otherwise` for done (a failure that named no cause).
juce::String namingText (PresetSaving::Naming outcome, const char* otherwise);
} // namespace tarvo::ui
