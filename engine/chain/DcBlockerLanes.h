#pragma once

#include "engine/chain/DcBlocker.h"

namespace tarvo::dsp
{
// Runs the DC blockers of up to sixteen tracks side by side, four to a vector
// and the vectors interleaved, each over its own block of n samples in place.
// A blocker's chain from one sample to the next is long: side by side the
// chains overlap. Each lane takes the scalar blocker's very steps, so every
// block comes out bit for bit as DcBlocker::run leaves it.
void blockSideBySide (DcBlocker* const* blockers, float* const* blocks, int count, int n);
} // namespace tarvo::dsp
