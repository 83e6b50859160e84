/*
 * Prepares the activity gate of the neighbour machines: the hold time becomes a sample count, and
 * each input block is scanned for a peak that arms the machine.
 */
#include "machines/neighbour/NbBase.h"

#include <cmath>

namespace tarvo
{
NbBase::NbBase (int catalogueSlot, double seconds)
    : CatalogueMachine (catalogueSlot, 192000.0), holdSeconds (seconds)
{
}

void NbBase::prepare (double rate, int /*maxBlock*/)
{
    sampleRate = rate;
    hold = static_cast<int> (rate * holdSeconds);
    allocate();
    reset();
}

void NbBase::setInput (const float* in, int n)
{
    // Keeps the pointer and not the samples, so the block must stay valid until process has read
    // it.
    inputBlock = in;
    inputCount = n;
    armed = false;
    if (in == nullptr || n <= 0)
        return;
    float peak = 0.0f;
    for (int i = 0; i < n; ++i)
        peak = std::max (peak, std::abs (in[i]));
    armed = peak > kSignalThreshold;
}
} // namespace tarvo
