#include "engine/chain/DcBlockerLanes.h"

#include "machines/dsp/Lanes.h"

#include <algorithm>
#include <cstddef>

namespace tarvo::dsp
{
namespace
{
using lanes::Floats;
using lanes::kLanes;

constexpr int kMaxVectors = 4;

// Vectors of lanes: lane k of vector v is blocker v * kLanes + k. A lane
// beyond `count` filters the block of its vector's first lane and stores
// before it, so that lane's own result is the one that stays.
template <int Vectors>
void runVectors (DcBlocker* const* blockers, float* const* blocks, int count, int n)
{
    constexpr auto vectors = static_cast<std::size_t> (Vectors);
    Floats c[vectors] {}, x1[vectors] {}, y1[vectors] {};
    float* p[vectors][kLanes] {};
    for (int v = 0; v < Vectors; ++v)
        for (int k = 0; k < kLanes; ++k)
        {
            const int s = v * kLanes + k;
            p[v][k] = s < count ? blocks[s] : blocks[v * kLanes];
            if (s >= count)
                continue;
            c[v][k] = blockers[s]->c;
            x1[v][k] = blockers[s]->x1;
            y1[v][k] = blockers[s]->y1;
        }

    for (int i = 0; i < n; ++i)
        for (int v = 0; v < Vectors; ++v)
        {
            const Floats x { p[v][0][i], p[v][1][i], p[v][2][i], p[v][3][i] };
            const Floats y = c[v] * y1[v] + x - x1[v];
            x1[v] = x;
            y1[v] = y;
            for (int k = kLanes - 1; k >= 0; --k)
                p[v][k][i] = y[k];
        }

    for (int s = 0; s < count; ++s)
    {
        blockers[s]->x1 = x1[s / kLanes][s % kLanes];
        blockers[s]->y1 = y1[s / kLanes][s % kLanes];
    }
}
} // namespace

void blockSideBySide (DcBlocker* const* blockers, float* const* blocks, int count, int n)
{
    for (int first = 0; first < count; first += kMaxVectors * kLanes)
    {
        const int size = std::min (count - first, kMaxVectors * kLanes);
        DcBlocker* const* b = blockers + first;
        float* const* x = blocks + first;
        switch ((size + kLanes - 1) / kLanes)
        {
            case 1: runVectors<1> (b, x, size, n); break;
            case 2: runVectors<2> (b, x, size, n); break;
            case 3: runVectors<3> (b, x, size, n); break;
            default: runVectors<4> (b, x, size, n); break;
        }
    }
}
} // namespace tarvo::dsp
