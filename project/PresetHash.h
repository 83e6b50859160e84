#pragma once

#include "project/StateDocument.h"

#include <juce_core/juce_core.h>

#include <cstdint>
#include <optional>

namespace tarvo
{
// The edit hash the state would have with a preset's bytes loaded whole over it (the
// player's MIDI set-up kept, as a load keeps it), found in a private instance: no file
// is written and nothing of the caller's instance changes. None when the bytes cannot
// be read as a preset or loaded. `trackFiles`, when given, gets the print of the track
// files after that load (trackFilesPrint). Under the state lock of `state`.
std::optional<std::uint64_t> presetHashOver (StateDocument& state, const juce::MemoryBlock& presetBytes,
                                             const juce::File& preset, std::uint64_t* trackFiles = nullptr);
// How many private instances presetHashOver has made in this process.
std::uint64_t presetComparisonsMade() noexcept;
} // namespace tarvo
