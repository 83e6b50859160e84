// The edge bank against the cluster it stands in for: the same group sums bit
// for bit, over tunings from low to capped increments, with and without ring.
#include "machines/metal/EdgeBank.h"
#include "machines/metal/MetalCluster.h"

#include <gtest/gtest.h>
#include <cstring>

using namespace tarvo;

namespace
{
struct BankCase
{
    double rate;
    float frequency;
    float stretch;
    float top;  // group B's weight
    float ring; // 0: no ring
};

const BankCase kCases[] = {
    { 192000.0, 150.0f, 0.7f, 0.7f, 0.35f },
    { 192000.0, 344.6f, 1.075f, 0.85f, 0.0f },
    { 192000.0, 1200.0f, 1.45f, 1.0f, 1.0f },
    { 176400.0, 987.0f, 1.2f, 0.0f, 0.6f },
    { 48000.0, 1200.0f, 1.45f, 0.3f, 0.9f },  // high ratios near the cap
    { 8000.0, 1200.0f, 1.45f, 0.5f, 0.2f },   // capped at 0.45
};

bool sameBits (float x, float y) { return std::memcmp (&x, &y, sizeof x) == 0; }
} // namespace

TEST (EdgeBank, GivesTheClusterSumsBitForBit)
{
    for (const BankCase& c : kCases)
    {
        metal::Cluster cluster;
        cluster.sampleRate = c.rate;
        cluster.tune (c.frequency, c.stretch);
        for (int i = 0; i < metal::kOscillators; ++i)
            cluster.weights[i] = i < metal::kGroupSize ? 1.0f : c.top;
        cluster.gainA = 0.43f;
        cluster.gainB = 0.57f;
        cluster.ringAmount = c.ring;
        cluster.ringGain = 0.9f;
        cluster.startPhases();

        metal::EdgeBank bank;
        bank.start (cluster);
        for (int n = 0; n < 20000; ++n)
        {
            float a, b, bankA, bankB;
            cluster.processSplit (a, b);
            bank.next (bankA, bankB);
            ASSERT_TRUE (sameBits (a, bankA) && sameBits (b, bankB))
                << c.rate << " Hz, " << c.frequency << " at sample " << n << ": " << a << " " << bankA << ", " << b << " " << bankB;
        }
    }
}
