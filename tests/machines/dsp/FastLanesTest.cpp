// The lane forms of the fast functions: every lane bit for bit the scalar form,
// so a voice renders alike whether its samples run four at a time or one by one.
#include "machines/dsp/FastMath.h"
#include "machines/dsp/Lanes.h"

#include <gtest/gtest.h>

#include <cstring>

using namespace tarvo::dsp;

namespace
{
struct Case
{
    const char* name;
    float (*scalar) (float);
    lanes::Floats (*lane) (lanes::Floats);
    float from, to; // beyond the clamps and across the branches
};

const Case kCases[] = {
    { "exp2", fast::exp2, lanes::exp2, -300.0f, 300.0f },
    { "tanh", fast::tanh, lanes::tanh, -40.0f, 40.0f },
    { "tanh near 0", fast::tanh, lanes::tanh, -0.6f, 0.6f },
};

std::uint32_t bitsOf (float x)
{
    std::uint32_t bits;
    std::memcpy (&bits, &x, sizeof bits);
    return bits;
}
} // namespace

TEST (FastLanes, EveryLaneIsTheScalarResultBitForBit)
{
    constexpr int kPoints = 40000; // four to a vector
    for (const auto& c : kCases)
    {
        int mismatches = 0;
        for (int i = 0; i < kPoints; i += lanes::kLanes)
        {
            lanes::Floats x;
            for (int k = 0; k < lanes::kLanes; ++k)
                x[k] = c.from + (c.to - c.from) * (float) (i + k) / (float) (kPoints - 1);
            const lanes::Floats y = c.lane (x);
            for (int k = 0; k < lanes::kLanes; ++k)
                mismatches += bitsOf (y[k]) != bitsOf (c.scalar (x[k])) ? 1 : 0;
        }
        EXPECT_EQ (mismatches, 0) << c.name;
    }
}
