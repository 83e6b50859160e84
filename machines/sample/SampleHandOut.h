#pragma once

#include "machines/sample/RmBase.h"

namespace tarvo
{
// Gives a newly built machine the samples it plays: a sample player takes the track sample
// (also as the one to play) and the bank, the wavetable machine the track sample; any other
// machine nothing. Off the audio thread, before the machine reaches a voice.
void handOutSamples (Machine& machine, const SampleRef& trackSample, const RmBase::Bank& bank);
} // namespace tarvo
