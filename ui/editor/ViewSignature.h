#pragma once

#include "project/PluginProcessor.h"

#include <cstdint>

namespace tarvo::ui
{
// A 64-bit hash of what the panel shows besides the patterns and parameters:
// selections, pages, modes, learning, the current preset, the requested
// machines and the tempo. Message thread.
std::uint64_t viewSignature (TarvoAudioProcessor& processor, bool commandHeld);
} // namespace tarvo::ui
