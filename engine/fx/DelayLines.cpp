/*
 * Sizes, clears and reads the delay lines' storage; resizing or clearing also restarts writing at
 * index 0.
 */
#include "engine/fx/DelayLines.h"

#include <algorithm>
#include <cmath>

namespace tarvo::fx
{
void RingBuffer::resize (int n)
{
    buffer.assign ((size_t) std::max (1, n), 0.0f);
    write = 0;
}

void RingBuffer::clear()
{
    std::fill (buffer.begin(), buffer.end(), 0.0f);
    write = 0;
}

float RingBuffer::readFractional (double p) const
{
    const double whole = std::floor (p);
    const auto frac = static_cast<float> (p - whole);
    const int d = (int) whole;
    // read wraps only once, so floor(p) + 1 must not exceed size(); p = 2.25 mixes 0.75 of 2 back
    // with 0.25 of 3 back.
    return read (d) * (1.0f - frac) + read (d + 1) * frac;
}

void FixedLine::resize (int nominal)
{
    length = nominal;
    ring.resize (nominal);
}

int FixedLine::delay() const
{
    return length < 2 ? 1 : std::min (length, ring.size()) - 1;
}
} // namespace tarvo::fx
