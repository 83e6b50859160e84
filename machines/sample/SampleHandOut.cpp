/*
 * Picks the receiver at run time: a pointer dynamic_cast gives null on a mismatch, so a machine of
 * neither type passes through untouched.
 */
#include "machines/sample/SampleHandOut.h"

#include "machines/sample/RmWave.h"

namespace tarvo
{
void handOutSamples (Machine& machine, const SampleRef& trackSample, const RmBase::Bank& bank)
{
    if (auto* player = dynamic_cast<RmBase*> (&machine))
        player->setSamples (trackSample, bank);
    else if (auto* wavetable = dynamic_cast<RmWave*> (&machine))
        wavetable->setSample (trackSample);
}
} // namespace tarvo
