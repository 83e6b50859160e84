#pragma once

#include <juce_core/juce_core.h>

#include <cstdint>
#include <optional>

namespace tarvo
{
// The edit hash a state would have with a preset loaded whole over it (the player's MIDI
// set-up kept, as a load keeps it), found in a private instance: no file is written and
// nothing of the caller's instance changes. None when the preset cannot be read or loaded.
// Message thread.
std::optional<std::uint64_t> presetHashOver (const juce::MemoryBlock& state, const juce::File& preset);
} // namespace tarvo
