/*
 * Turns a position in the sound chain into a parameter id by calling one builder function from a
 * table with the track number.
 */
#include "editing/SoundChain.h"

#include "machines/ParamIds.h"

namespace tarvo
{
namespace
{
using Builder = juce::String (*) (int);

// The position in the table is the index, so entries must keep their order.
const Builder kSoundChain[kSoundChainParams] = {
    ParamIds::drive,    ParamIds::filterType, ParamIds::cutoff,    ParamIds::resonance, ParamIds::filterWidth,
    ParamIds::filterSlope, ParamIds::amDepth, ParamIds::amFreq,    ParamIds::eqFreq,    ParamIds::eqGain,
    ParamIds::srr,      ParamIds::bitDepth,   ParamIds::transient, ParamIds::lfoSpeed,  ParamIds::lfoDepth,
    ParamIds::lfoMix,   ParamIds::lfoDest,    ParamIds::lfoShape1, ParamIds::lfoShape2, ParamIds::lfoUpdate,
};
} // namespace

juce::String soundChainParam (int track, int index)
{
    return index >= 0 && index < kSoundChainParams ? kSoundChain[index] (track) : juce::String();
}

juce::String soundChainKey (int index)
{
    // An index out of range yields an empty id, and so an empty key.
    return soundChainParam (0, index).fromFirstOccurrenceOf ("_", false, false);
}
} // namespace tarvo
