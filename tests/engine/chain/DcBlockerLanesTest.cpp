// The DC blockers of several tracks side by side against each one alone.
#include "engine/chain/DcBlockerLanes.h"

#include <gtest/gtest.h>

#include <cstring>
#include <vector>

using namespace tarvo::dsp;

// Each track is held twice with identical starting state. One copy goes through run by itself, the
// other through blockSideBySide with the rest, and both the samples and the blockers must then
// agree byte for byte.
TEST (DcBlockerLanes, EveryTrackComesOutAsItsOwnBlockerAloneLeavesIt)
{
    // Counts that fill vectors and leave spare lanes; blocks of one sample and
    // of odd lengths; two blocks in a row so that the kept state is checked.
    for (const int count : { 1, 2, 3, 4, 5, 7, 8, 12, 13, 16 })
        for (const int n : { 1, 17, 512 })
        {
            std::vector<DcBlocker> alone ((size_t) count), together ((size_t) count);
            std::vector<std::vector<float>> expected ((size_t) count), blocks ((size_t) count);
            std::uint32_t seed = 77u;
            for (int t = 0; t < count; ++t)
            {
                // Neighbouring tracks get different rates, so a lane that worked with its
                // neighbour's settings would give different samples.
                alone[(size_t) t].prepare (t % 2 == 0 ? 48000.0 : 96000.0);
                alone[(size_t) t].x1 = 0.01f * (float) t;
                alone[(size_t) t].y1 = -0.02f * (float) t;
                together[(size_t) t] = alone[(size_t) t];
            }
            for (int pass = 0; pass < 2; ++pass)
            {
                // Sixteen slots match the largest count; with fewer tracks the remaining pointers
                // stay null.
                DcBlocker* blockers[16] {};
                float* data[16] {};
                for (int t = 0; t < count; ++t)
                {
                    auto& x = expected[(size_t) t];
                    x.resize ((size_t) n);
                    for (auto& v : x)
                    {
                        seed = seed * 1664525u + 1013904223u;
                        // seed >> 8 stays below 16777216, so the noise spans about -0.5 to 1.18
                        // and track 4 sits a full 1.0 higher.
                        v = (float) (seed >> 8) * 1.0e-7f - 0.5f + 0.25f * (float) t;
                    }
                    // run works in place, so the input must be copied before the lone blocker
                    // overwrites it.
                    blocks[(size_t) t] = x;
                    alone[(size_t) t].run (x.data(), n);
                    blockers[t] = &together[(size_t) t];
                    data[t] = blocks[(size_t) t].data();
                }
                blockSideBySide (blockers, data, count, n);
                for (int t = 0; t < count; ++t)
                {
                    const auto& a = alone[(size_t) t];
                    const auto& b = together[(size_t) t];
                    ASSERT_EQ (0, std::memcmp (expected[(size_t) t].data(), blocks[(size_t) t].data(), sizeof (float) * (size_t) n))
                        << count << " tracks, " << n << " samples, track " << t << ", pass " << pass;
                    // The state left here is what the second pass starts from.
                    ASSERT_EQ (0, std::memcmp (&a, &b, sizeof (DcBlocker))) << count << " tracks, track " << t;
                }
            }
        }
}
