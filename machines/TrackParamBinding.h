#pragma once

#include "machines/ParamIds.h"
#include <juce_audio_processors/juce_audio_processors.h>
#include <atomic>
#include <cstdint>

namespace tarvo
{
// A track's parameters as the audio thread reads them: pointers to the tree's
// live values (in each parameter's own units) and to the value ranges of the
// track's 34 lock targets. A pointer is null where the tree has no such parameter.
struct TrackParamBinding
{
    using Value = std::atomic<float>*;

    Value machineParams[ParamIds::kMachineParams] {};

    Value drive = nullptr, ftype = nullptr, cutoff = nullptr, res = nullptr, level = nullptr, pan = nullptr,
          choke = nullptr, mute = nullptr, amd = nullptr, amf = nullptr, eqf = nullptr, eqg = nullptr,
          srr = nullptr, bit = nullptr, trns = nullptr, vol = nullptr, del = nullptr, rev = nullptr,
          lfos = nullptr, lfod = nullptr, lfom = nullptr, lfop = nullptr, lfot = nullptr, lfo1 = nullptr,
          lfo2 = nullptr, lfou = nullptr, out = nullptr, fltw = nullptr, fltp = nullptr, scale = nullptr,
          skey = nullptr, enva = nullptr, envh = nullptr, envd = nullptr, envp = nullptr, envt = nullptr,
          rtrg = nullptr, rtim = nullptr;

    // The processor's switches, filled in by the processor (null from bindSlot).
    std::atomic<bool>* lfoOn = nullptr;
    std::atomic<bool>* fxOn = nullptr;
    std::atomic<std::uint32_t>* soloMask = nullptr;

    const juce::NormalisableRange<float>* lockRanges[ParamIds::kLockTargets] {};
};

static_assert (sizeof (TrackParamBinding) == 83 * sizeof (void*), "a plain record of 83 pointers");

// Resolves the parameters of 0-based `track` in a tree built from createParameterLayout.
TrackParamBinding bindSlot (juce::AudioProcessorValueTreeState& tree, int track);
} // namespace tarvo
