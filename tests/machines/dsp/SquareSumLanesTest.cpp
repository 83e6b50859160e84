// The lanes' square sums, flat runs and all, against the single squares added in order.
#include "machines/dsp/SquareSumLanes.h"

#include <gtest/gtest.h>

#include <cstddef>
#include <cstdint>
#include <cstring>
#include <ostream>

using namespace tarvo::dsp;

namespace
{
// Runs the lane sums beside plain blepSquare() oscillators that start from the same phases and
// increments, and compares sums and phases by their bits after each step. The reference squares
// advance their own phases, so both sides must be stepped equally often. A separate test idles one
// lane during a run and checks that its neighbour is not disturbed.
constexpr std::size_t kSquares = 3;
constexpr int kSteps = 40000;

// Comparing bits is stricter than ==, which takes 0 and -0 as equal.
std::uint32_t bitsOf (float x)
{
    std::uint32_t b;
    std::memcpy (&b, &x, sizeof b);
    return b;
}

// Each lane's squares: increments and start phases. Lanes without a case stand idle.
struct Lane
{
    float increments[kSquares];
    float phases[kSquares];
};

struct Case
{
    const char* name;
    // Lanes from this index on are neither tuned nor compared.
    int count; // lanes in use
    Lane lane[lanes::kLanes];
};

void PrintTo (const Case& c, std::ostream* os) { *os << c.name; }

// The increments set how long a square stays flat: at 0.0001 half a period lasts 5000 samples, at
// 0.45 barely more than one, so no stretch is free of an edge. The edge phases sit on, just before
// and just after 0 and 0.5, where the choice of branch is most sensitive to rounding.
const Case kCases[] = {
    { "hat tones at 192 kHz", 2, { { { 0.0010693f, 0.0015854f, 0.0041667f }, { 0.0f, 0.13f, 0.65f } },
                                   { { 0.0027224f, 0.0028125f, 0.0019250f }, { 0.39f, 0.52f, 0.26f } } } },
    { "phases on and beside the edges", 4, { { { 0.003f, 0.003f, 0.003f }, { 0.0f, 0.5f, 0.997f } },
                                             { { 0.003f, 0.003f, 0.003f }, { 0.497f, 0.003f, 0.503f } },
                                             { { 0.003f, 0.003f, 0.003f }, { 0.99998f, 0.49999f, 0.00002f } },
                                             { { 0.003f, 0.003f, 0.003f }, { 0.49698f, 0.99702f, 0.50301f } } } },
    { "slow squares: runs longer than the most counted", 1, { { { 0.0001f, 0.00013f, 0.00021f }, { 0.1f, 0.6f, 0.3f } } } },
    { "fast squares: no flat run fits", 3, { { { 0.45f, 0.3f, 0.2f }, { 0.0f, 0.1f, 0.2f } },
                                             { { 0.25f, 0.249f, 0.26f }, { 0.7f, 0.2f, 0.9f } },
                                             { { 0.1f, 0.0999f, 0.1234f }, { 0.05f, 0.55f, 0.95f } } } },
    { "a standing square beside running ones", 2, { { { 0.0f, 0.002f, 0.0031f }, { 0.0f, 0.4f, 0.8f } },
                                                     { { 0.0023f, 0.0f, 0.0017f }, { 0.5f, 0.49f, 0.0f } } } },
};

class SquareSumLanes : public ::testing::TestWithParam<Case>
{
};
} // namespace

TEST_P (SquareSumLanes, MatchBlepSquaresAddedInOrderBitForBit)
{
    const Case& c = GetParam();
    lanes::SquareSums<kSquares> sums;
    Lane alone[lanes::kLanes] {};
    for (int k = 0; k < c.count; ++k)
    {
        alone[k] = c.lane[k];
        // tune() takes the lane first and the square second, while the phases array read below is
        // indexed by square first.
        for (std::size_t o = 0; o < kSquares; ++o)
            sums.tune (k, o, c.lane[k].phases[o], c.lane[k].increments[o]);
    }
    for (int i = 0; i < kSteps; ++i)
    {
        const lanes::Floats got = sums.next();
        for (int k = 0; k < c.count; ++k)
        {
            // Float addition is not associative, so the reference must start at 0 and add the
            // squares in index order to match in the last bit.
            float sum = 0.0f;
            for (std::size_t o = 0; o < kSquares; ++o)
                sum += blepSquare (alone[k].phases[o], alone[k].increments[o]);
            ASSERT_EQ (bitsOf (got[k]), bitsOf (sum)) << c.name << ", lane " << k << ", step " << i;
            // The phases are compared as well, because a phase one bit off can leave the sum
            // unchanged for many steps until an edge arrives.
            for (std::size_t o = 0; o < kSquares; ++o)
                ASSERT_EQ (bitsOf (sums.phases[o][k]), bitsOf (alone[k].phases[o])) << c.name << ", lane " << k << ", step " << i;
        }
    }
}

INSTANTIATE_TEST_SUITE_P (Cases, SquareSumLanes, ::testing::ValuesIn (kCases));

// A lane let go mid-run (its voice ended) leaves the other lanes' sums as they were.
TEST (SquareSumLanesIdle, ALaneLetGoLeavesTheOthersExact)
{
    lanes::SquareSums<kSquares> sums;
    Lane alone = kCases[0].lane[0];
    for (int k = 0; k < 2; ++k)
        for (std::size_t o = 0; o < kSquares; ++o)
            sums.tune (k, o, kCases[0].lane[k].phases[o], kCases[0].lane[k].increments[o]);
    for (int i = 0; i < kSteps; ++i)
    {
        // Lane 1 is dropped before the step is taken, so the sum of lane 0 is checked from the
        // very step in which its neighbour goes idle.
        if (i == 1001)
            sums.idle (1);
        const float got = sums.next()[0];
        float sum = 0.0f;
        for (std::size_t o = 0; o < kSquares; ++o)
            sum += blepSquare (alone.phases[o], alone.increments[o]);
        ASSERT_EQ (bitsOf (got), bitsOf (sum)) << "step " << i;
    }
}
