// The fast transcendental functions against the C library over dense grids:
// each stays far below -100 dB of full scale from the exact result.
#include "machines/dsp/FastMath.h"

#include <gtest/gtest.h>

#include <cmath>
#include <functional>

using namespace tarvo::dsp;

namespace
{
// Sweeps each fast function over an even grid of floats, evaluates the C library in double at the
// same points and holds the largest error against a limit for that range. A case chooses between
// absolute and relative error and may cover part of a function's range, so one function can have
// several limits. A second test checks the symmetry and the ceiling of tanh, which an error bound
// alone would not prove.
struct Case
{
    const char* name;
    std::function<float (float)> fast;
    std::function<double (double)> exact;
    float from, to;
    bool relative; // error relative to the exact result, else absolute
    double limit;
};

// Ranges that contain a zero of the function, such as tanh at 0 and log2 at 1, use the absolute
// error, since the relative one would divide by 0 there.
const Case kCases[] = {
    { "tanh", fast::tanh, [] (double x) { return std::tanh (x); }, -30.0f, 30.0f, false, 3.0e-7 },
    { "tanh near 0", fast::tanh, [] (double x) { return std::tanh (x); }, -0.6f, 0.6f, false, 2.0e-7 },
    { "exp2", fast::exp2, [] (double x) { return std::exp2 (x); }, -100.0f, 100.0f, true, 3.0e-7 },
    { "log2 small", fast::log2, [] (double x) { return std::log2 (x); }, 1.0e-9f, 0.5f, true, 1.5e-7 },
    { "log2 near 1", fast::log2, [] (double x) { return std::log2 (x); }, 0.5f, 2.0f, false, 2.0e-7 },
    { "log2 far", fast::log2, [] (double x) { return std::log2 (x); }, 2.0f, 1.0e30f, true, 6.0e-8 },
    { "exp", fast::exp, [] (double x) { return std::exp (x); }, -20.0f, 20.0f, true, 3.0e-6 },
};
} // namespace

TEST (FastMath, StaysWithinItsBoundOfTheExactResult)
{
    constexpr int kPoints = 200001;
    for (const auto& c : kCases)
    {
        double worst = 0.0;
        float worstAt = c.from;
        for (int i = 0; i < kPoints; ++i)
        {
            // The product comes before the division and still fits a float: in the widest case
            // 1e30 x 200000 = 2e35, below the limit of about 3.4e38.
            const float x = c.from + (c.to - c.from) * (float) i / (float) (kPoints - 1);
            // The exact function gets the rounded x, so rounding of the grid itself does not count
            // as error.
            const double exact = c.exact ((double) x);
            double error = std::abs ((double) c.fast (x) - exact);
            if (c.relative)
                error /= std::abs (exact);
            if (error > worst)
            {
                worst = error;
                worstAt = x;
            }
        }
        EXPECT_LT (worst, c.limit) << c.name << " at " << worstAt;
    }
}

TEST (FastMath, TanhIsOddAndSaturates)
{
    for (float x : { 0.0f, 1.0e-30f, 0.3f, 0.5f, 2.0f, 9.0f, 100.0f, 1.0e30f })
    {
        EXPECT_EQ (fast::tanh (-x), -fast::tanh (x)) << x;
        EXPECT_LE (std::abs (fast::tanh (x)), 1.0f) << x;
    }
    EXPECT_EQ (fast::tanh (1.0e30f), 1.0f);
}
