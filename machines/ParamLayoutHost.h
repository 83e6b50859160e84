#pragma once

#include "machines/ParamIds.h"
#include <juce_audio_processors/juce_audio_processors.h>
#include <array>
#include <atomic>
#include <optional>

// The 804 host parameters: per track 48 (machine choice, eight machine
// parameters, the track chain), then the sequencer, master and master effects.
// Each reads the text typed into a host's field as its own texts show values.
namespace tarvo
{
// The catalogue index of the machine each track asks for; the texts of a
// track's "p1".."p8" follow it, so it must outlive the parameters.
using RequestedMachines = std::array<std::atomic<int>, ParamIds::kTracks>;

constexpr int kParamsPerTrack = 48;
constexpr int kGlobalParams = 36;
constexpr int kHostParamCount = ParamIds::kTracks * kParamsPerTrack + kGlobalParams;
constexpr int kParamIdVersion = 1;

juce::AudioProcessorValueTreeState::ParameterLayout createParameterLayout (const RequestedMachines& requested);

// The text of value v of machine parameter k (0..7) for the machine in `requested` (clamped to the catalogue).
juce::String machineParamText (const std::atomic<int>& requested, int k, float v);

// The value (0..1) that typed text names for machine parameter k of the machine in `requested`,
// read as that machine's texts show it; nothing when the text names no value. Any thread.
std::optional<float> machineParamValue (const std::atomic<int>& requested, int k, const juce::String& text);
} // namespace tarvo
