#pragma once

#include <juce_core/juce_core.h>

// The track-chain parameters that belong to a sound (the machine aside): copied,
// pasted and stored with it, in this order.
namespace tarvo
{
constexpr int kSoundChainParams = 20;

// The host id of chain parameter `index` of the track; empty for an index outside 0..19.
juce::String soundChainParam (int track, int index);
// The parameter's key without the track prefix ("drive" .. "lfou"); empty outside 0..19.
juce::String soundChainKey (int index);
} // namespace tarvo
