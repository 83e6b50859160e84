#pragma once

#include "machines/dsp/Lanes.h"

#include <algorithm>
#include <cstddef>

namespace tarvo::dsp::lanes
{
// The sum of N band-limited squares (dsp::blepSquare, added in order) in every
// lane, bit for bit. Between the squares' edges their levels hold, and so does
// their sum: a flat run of steps only advances the phases, its length worked
// out at the full step before it.
template <std::size_t N>
struct SquareSums
{
    // A flat run keeps this far from the edges, far above the rounding of its
    // steps: at most kMostFlatSteps increments added to a phase below 1.
    static constexpr float kMargin = 2.0e-5f;
    static constexpr float kMostFlatSteps = 256.0f;
    static constexpr float kStandingInverse = 4096.0f; // a standing square's: it never cuts a run short

    Floats phases[N] {}, increments[N] {};
    Floats inverses[N] {}, reach[N] {}, span[N] {};
    Floats flatSum {};
    int flatLeft = 0;

    SquareSums()
    {
        for (int k = 0; k < kLanes; ++k)
            idle (k);
    }

    // Lane k's squares standing mid-way between edges, for a lane without a voice.
    void idle (int k)
    {
        for (std::size_t o = 0; o < N; ++o)
            tune (k, o, 0.25f, 0.0f);
    }

    // Square o of lane k at a phase (0..1) and an increment (0..0.45).
    void tune (int k, std::size_t o, float phase, float increment)
    {
        phases[o][k] = phase;
        increments[o][k] = increment;
        inverses[o][k] = increment > 0.0f ? 1.0f / increment : kStandingInverse;
        reach[o][k] = increment + kMargin;
        span[o][k] = 0.5f - increment - kMargin;
        flatLeft = 0;
    }

    // Every lane's next sum.
    Floats next()
    {
        if (flatLeft > 0)
        {
            --flatLeft;
            for (std::size_t o = 0; o < N; ++o)
                phases[o] += increments[o];
            return flatSum;
        }
        Floats sum {};
        for (std::size_t o = 0; o < N; ++o)
            sum += blepSquare (phases[o], increments[o]);
        flatLeft = flatRun();
        return sum;
    }

private:
    // The next steps over which every phase stays within a half period, the
    // margin plus an increment away from its edges: there blepSquare returns
    // its bare level, +1 below a half and -1 above. Their sum goes to flatSum
    // (whole numbers: exact in any order).
    int flatRun()
    {
        Floats steps = splat (kMostFlatSteps);
        Ints flat = ~Ints {};
        Ints lows {};
        for (std::size_t o = 0; o < N; ++o)
        {
            const Floats next = phases[o] + increments[o];
            const Ints low = next < 0.5f;
            const Floats half = (Floats) (~low & (Ints) splat (0.5f));
            flat &= next >= half + reach[o];
            steps = lesser (steps, (half + span[o] - phases[o]) * inverses[o]);
            lows -= low;
        }
        flatSum = __builtin_convertvector (lows + lows - static_cast<int> (N), Floats);
        steps = (Floats) (flat & (Ints) steps);
        const float least = std::min (std::min (steps[0], steps[1]), std::min (steps[2], steps[3]));
        return std::max (0, static_cast<int> (least));
    }
};
} // namespace tarvo::dsp::lanes
