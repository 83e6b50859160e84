#pragma once

#include "engine/PatternBank.h"

namespace tarvo
{
// Painting steps with a drag across the step pads: painting on switches a step
// on (the track grows to reach it), painting off switches it off and drops its
// locks, keeping its other settings. On the current pattern; the caller hands
// it over (PatternBank::push) when a step changed. Message thread.
// Whether the step changed; nothing for a track or step out of range.
bool paintStep (PatternBank& bank, int track, int step, bool on);
} // namespace tarvo
