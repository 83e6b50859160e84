/*
 * Looks up one track's parameters in the parameter tree and returns a record of pointers, so later
 * reads need no search by name. Three passes fill it: the numbered machine parameters, the named
 * ones through a table of keys and member pointers, and the ranges of the lock targets. The
 * pointers refer to objects the tree owns, so the record must not outlive it.
 */
#include "machines/TrackParamBinding.h"

namespace tarvo
{
namespace
{
struct ChainSlot
{
    const char* key;
    TrackParamBinding::Value TrackParamBinding::*field;
};

// Each key must stand beside the member it fills: the members share one type, so a swapped pair
// still compiles and binds the wrong value.
constexpr ChainSlot kChainSlots[] = {
    { "drive", &TrackParamBinding::drive }, { "ftype", &TrackParamBinding::ftype },
    { "cutoff", &TrackParamBinding::cutoff }, { "res", &TrackParamBinding::res },
    { "level", &TrackParamBinding::level }, { "pan", &TrackParamBinding::pan },
    { "choke", &TrackParamBinding::choke }, { "mute", &TrackParamBinding::mute },
    { "amd", &TrackParamBinding::amd }, { "amf", &TrackParamBinding::amf },
    { "eqf", &TrackParamBinding::eqf }, { "eqg", &TrackParamBinding::eqg },
    { "srr", &TrackParamBinding::srr }, { "bit", &TrackParamBinding::bit },
    { "trns", &TrackParamBinding::trns }, { "vol", &TrackParamBinding::vol },
    { "del", &TrackParamBinding::del }, { "rev", &TrackParamBinding::rev },
    { "lfos", &TrackParamBinding::lfos }, { "lfod", &TrackParamBinding::lfod },
    { "lfom", &TrackParamBinding::lfom }, { "lfop", &TrackParamBinding::lfop },
    { "lfot", &TrackParamBinding::lfot }, { "lfo1", &TrackParamBinding::lfo1 },
    { "lfo2", &TrackParamBinding::lfo2 }, { "lfou", &TrackParamBinding::lfou },
    { "out", &TrackParamBinding::out }, { "fltw", &TrackParamBinding::fltw },
    { "fltp", &TrackParamBinding::fltp }, { "scale", &TrackParamBinding::scale },
    { "skey", &TrackParamBinding::skey }, { "enva", &TrackParamBinding::enva },
    { "envh", &TrackParamBinding::envh }, { "envd", &TrackParamBinding::envd },
    { "envp", &TrackParamBinding::envp }, { "envt", &TrackParamBinding::envt },
    { "rtrg", &TrackParamBinding::rtrg }, { "rtim", &TrackParamBinding::rtim },
};

// Catches a row added or dropped, but not a key paired with the wrong member.
static_assert (std::size (kChainSlots) == 38);
} // namespace

TrackParamBinding bindSlot (juce::AudioProcessorValueTreeState& tree, int track)
{
    TrackParamBinding binding;
    for (int k = 0; k < ParamIds::kMachineParams; ++k)
        binding.machineParams[k] = tree.getRawParameterValue (ParamIds::machineParam (track, k));

    for (const auto& slot : kChainSlots)
        binding.*slot.field = tree.getRawParameterValue (ParamIds::trackId (track, slot.key));

    // An id the tree does not know yields no parameter, and its entry keeps the null it was
    // initialised with.
    for (int target = 0; target < ParamIds::kLockTargets; ++target)
        if (auto* param = tree.getParameter (ParamIds::lockable (track, target)))
            binding.lockRanges[target] = &param->getNormalisableRange();

    return binding;
}
} // namespace tarvo
