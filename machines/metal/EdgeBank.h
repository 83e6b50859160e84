#pragma once

#include "machines/dsp/Lanes.h"
#include "machines/metal/MetalCluster.h"

#include <algorithm>

namespace tarvo::metal
{

// The cluster's group sums as Cluster::processSplit gives them, bit for bit,
// with the edge corrections worked out only on the samples where an
// oscillator is near an edge. Between edges every square is +1 or -1: the
// sums hold the values looked up for the squares' signs.
struct EdgeBank
{
    using Floats = dsp::lanes::Floats;
    static constexpr int kVectors = 2; // the six oscillators in eight lanes
    static constexpr int kLanes = kVectors * dsp::lanes::kLanes;
    static constexpr int kSigns = 1 << kGroupSize;

    // Takes the cluster's tuning, weights, gains, ring and phases.
    void start (const Cluster& source);

    // Advances the oscillators one sample and gives the group sums.
    void next (float& a, float& b)
    {
        dsp::lanes::Ints near {};
        for (int v = 0; v < kVectors; ++v)
        {
            const Floats advanced = phases[v] + increments[v];
            phases[v] = advanced - whole (advanced >= 1.0f, 1.0f);
            const Floats folded = phases[v] - whole (phases[v] >= 0.5f, 0.5f);
            near |= (folded < nearAfter[v]) | (folded > nearBefore[v]);
        }

        if (dsp::lanes::bitsOf (near) != 0)
        {
            edge (a, b);
            return;
        }
        a = plainA;
        b = plainB;
    }

private:
    // x in the lanes where mask is set, 0 elsewhere.
    static Floats whole (dsp::lanes::Ints mask, float x)
    {
        return dsp::lanes::select (mask, dsp::lanes::splat (x), dsp::lanes::splat (0.0f));
    }

    // The sums with the corrections (dsp::blepSquareBranchless in every
    // lane), and the plain sums for the signs that follow.
    void edge (float& a, float& b)
    {
        float squares[kLanes];
        for (int v = 0; v < kVectors; ++v)
        {
            const Floats square = correctedSquare (phases[v], increments[v], inverses[v]);
            for (int k = 0; k < dsp::lanes::kLanes; ++k)
                squares[v * dsp::lanes::kLanes + k] = square[k];
        }
        float six[kOscillators];
        std::copy (squares, squares + kOscillators, six);
        cluster.groups (six, a, b);
        holdSigns();
    }

    static Floats correctedSquare (Floats phase, Floats d, Floats inverse)
    {
        const Floats half = phase + 0.5f;
        const Floats q = half - whole (half >= 1.0f, 1.0f);
        const Floats s = dsp::lanes::select (phase < 0.5f, dsp::lanes::splat (1.0f), dsp::lanes::splat (-1.0f));
        return s + correction (phase, d, inverse) - correction (q, d, inverse);
    }

    // dsp::polyBlep with the reciprocal given, in every lane.
    static Floats correction (Floats t, Floats d, Floats inverse)
    {
        const Floats before = positive (d - t) * inverse;
        const Floats after = positive ((t - 1.0f) + d) * inverse;
        return after * after - before * before;
    }

    // std::max (0.0f, x) in every lane.
    static Floats positive (Floats x) { return dsp::lanes::select (x > 0.0f, x, dsp::lanes::splat (0.0f)); }

    // Looks up the plain sums for the present signs (bit k: square k is +1).
    void holdSigns()
    {
        int bits = 0;
        for (int v = 0; v < kVectors; ++v)
            bits |= dsp::lanes::bitsOf (phases[v] < 0.5f) << (v * dsp::lanes::kLanes);
        const int signsA = bits & (kSigns - 1);
        const int signsB = (bits >> kGroupSize) & (kSigns - 1);
        plainA = sumsA[signsA];
        plainB = sumsB[signsA * kSigns + signsB];
    }

    Cluster cluster;
    Floats phases[kVectors] {};
    Floats increments[kVectors] {};
    Floats inverses[kVectors] {};
    Floats nearAfter[kVectors] {};  // a folded phase below: just after an edge
    Floats nearBefore[kVectors] {}; // a folded phase above: just before an edge
    float sumsA[kSigns] {};
    float sumsB[kSigns * kSigns] {};
    float plainA = 0.0f;
    float plainB = 0.0f;
};

} // namespace tarvo::metal
