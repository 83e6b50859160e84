/*
 * Sizes and clears a circular sample store, reads it between samples, and derives a fixed line's
 * delay from its nominal length.
 */
#include "engine/fx/Lignes.h"

#include <algorithm>
#include <cmath>

namespace tarvo::fx
{
void Anneau::dimensionne (int n)
{
    buffer.assign ((size_t) std::max (1, n), 0.0f);
    write = 0;
}

void Anneau::efface()
{
    std::fill (buffer.begin(), buffer.end(), 0.0f);
    write = 0;
}

float Anneau::lireFractionnel (double p) const
{
    const double whole = std::floor (p);
    const auto frac = static_cast<float> (p - whole);
    const int d = (int) whole;
    // The weights add up to 1: p = 4.5 takes half of delay 4 and half of delay 5.
    return lire (d) * (1.0f - frac) + lire (d + 1) * frac;
}

void LigneFixe::dimensionne (int nominal)
{
    length = nominal;
    ring.dimensionne (nominal);
}

int LigneFixe::retard() const
{
    // A nominal length of 100 gives 99.
    return length < 2 ? 1 : std::min (length, ring.size()) - 1;
}
} // namespace tarvo::fx
