#pragma once

#include "project/TrackSamples.h"

#include <juce_core/juce_core.h>

#include <array>
#include <cstdint>
#include <optional>

namespace tarvo
{
// Where a preset's track samples resolve: what a whole load of the preset reads beside
// its bytes. Any thread.

// The print of the tracks' files: each track that has one, with its full path.
std::uint64_t trackFilesPrint (const std::array<juce::File, TrackSamples::kTracks>& files);

// The print of the track files the preset's "samples" element resolves to now, as a whole
// load resolves it: the bytes are parsed as a load parses them and only that element is
// built (the first of that name, as the load reads it). None when a load would refuse the
// bytes, or the root has no such child.
std::optional<std::uint64_t> presetSamplesPrint (const juce::MemoryBlock& presetBytes, const juce::File& sampleFolder);
} // namespace tarvo
